#include "scenes/scenes_types.h"

#include <string>

#include "platform/scene/type_registry.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/video/video_player.h"
#include "platform/video/video_types.h"
#include "scenes/first_start_intro.h"
#include "scenes/fon_black_loading.h"
#include "scenes/game_menu.h"
#include "scenes/game_menu_button.h"
#include "scenes/level_card.h"
#include "scenes/level_loading.h"
#include "scenes/list_lvl.h"
#include "scenes/load_scene.h"
#include "scenes/lvl_manager.h"
#include "scenes/main_menu.h"
#include "scenes/next_level_gate.h"
#include "scenes/play_video.h"
#include "scenes/saved_money_text.h"
#include "scenes/total_stars_text.h"

namespace {

// Each of the three behaviours declares its own loading-type enumeration, with the same names.
template <class E>
void add_loading_type(platform::Type_registry& registry) {
    registry.add_enum<E>({{"Instant", 0}, {"Progressbar", 1}}, "Type_level_loading");
}

}  // namespace

void register_scenes_types(platform::Type_registry& registry) {
    add_loading_type<Load_scene::Type_level_loading>(registry);
    add_loading_type<Fon_black_loading::Type_level_loading>(registry);
    add_loading_type<PlayVideo::Type_level_loading>(registry);

    registry.add<GameMenu>("GameMenu")
        .field("Scene_main_menu", &GameMenu::Scene_main_menu)
        .field("Load_scene_name", &GameMenu::Load_scene_name)
        .field("Exit_key", &GameMenu::Exit_key)
        .field("Bookmark", &GameMenu::Bookmark)
        .field("Cursor_active", &GameMenu::Cursor_active)
        .field("Shown_event", &GameMenu::Shown_event)
        .field("Hidden_event", &GameMenu::Hidden_event)
        .method("Continue", &GameMenu::Continue)
        .method("Restart_scene", &GameMenu::Restart_scene)
        .method("Load_main_menu", &GameMenu::Load_main_menu)
        .method<void>("Load_scene", &GameMenu::Load_scene)
        .method<std::int32_t>("Load_scene", &GameMenu::Load_scene)
        .method<const std::string&>("Load_scene", &GameMenu::Load_scene)
        .method("Next_scene", &GameMenu::Next_scene)
        .method("Exit_game", &GameMenu::Exit_game);

    registry.add<Game_menu_button>("Game_menu_button")
        .method("Restart_scene", &Game_menu_button::Restart_scene)
        .method("Next_scene", &Game_menu_button::Next_scene)
        .method("Load_main_menu", &Game_menu_button::Load_main_menu)
        .method<void>("Load_scene", &Game_menu_button::Load_scene);

    registry.add<Main_menu>("Main_menu");

    registry.add<First_start_intro>("First_start_intro")
        .field("Intro_scene", &First_start_intro::Intro_scene)
        .field("Seen_key", &First_start_intro::Seen_key);

    registry.add<Level_card>("Level_card")
        .field("Index_lvl", &Level_card::Index_lvl)
        .field("Lock", &Level_card::Lock)
        .field("Open_array", &Level_card::Open_array)
        .field("Star_array", &Level_card::Star_array)
        .field("Best_text", &Level_card::Best_text);

    registry.add<Next_level_gate>("Next_level_gate")
        .field("Next_level_button", &Next_level_gate::Next_level_button)
        .field("Raise_array", &Next_level_gate::Raise_array)
        .field("Shorten_array", &Next_level_gate::Shorten_array)
        .field("Gap", &Next_level_gate::Gap);

    registry.add<Total_stars_text>("Total_stars_text")
        .field("Levels", &Total_stars_text::Levels)
        .field("Stars_text", &Total_stars_text::Stars_text);

    registry.add<Saved_money_text>("Saved_money_text")
        .field("Index_lvl", &Saved_money_text::Index_lvl)
        .field("Money_text", &Saved_money_text::Money_text);

    registry.add<Lvl_manager>("Lvl_manager")
        .field("Lvl", &Lvl_manager::Lvl)
        .field("N_lvl", &Lvl_manager::N_lvl)
        .method("Next_lvl", &Lvl_manager::Next_lvl)
        .method("Previous_lvl", &Lvl_manager::Previous_lvl);

    registry.add<List_lvl>("List_lvl")
        .field("Scene_number", &List_lvl::Scene_number)
        .field("Script_load_scene", &List_lvl::Script_load_scene);

    registry.add<Load_scene>("Load_scene")
        .field("Type", &Load_scene::Type)
        .field("Scene_number", &Load_scene::Scene_number)
        .field("Scene_name", &Load_scene::Scene_name)
        .method("Load", &Load_scene::Load);

    registry.add<LevelLoading>("LevelLoading")
        .field("ProgressIm", &LevelLoading::ProgressIm)
        .field("Key_button", &LevelLoading::Key_button)
        .field("Player_button_enter", &LevelLoading::Player_button_enter)
        .field("Video_player", &LevelLoading::Video_player)
        .field("Video_clip", &LevelLoading::Video_clip)
        .field("Timer_end_scene", &LevelLoading::Timer_end_scene)
        .field("End_timer", &LevelLoading::End_timer);

    using F = Fon_black_loading;
    registry.add<F>("Fon_black_loading")
        .field("Type", &F::Type)
        .field("Speed_blackout", &F::Speed_blackout)
        .field("Image_fon_black", &F::Image_fon_black)
        .field("Id_number_load_scene", &F::Id_number_load_scene)
        .field("Id_name_load_scene", &F::Id_name_load_scene)
        .field("End", &F::End)
        .field("Black_up", &F::Black_up)
        .field("Color_alpha", &F::Color_alpha)
        .method<std::int32_t>("Start_loading", &F::Start_loading)
        .method<const std::string&>("Start_loading", &F::Start_loading)
        .method("Exit_game", &F::Exit_game);

    registry.add<PlayVideo>("PlayVideo")
        .field("Type", &PlayVideo::Type)
        .field("Scene_number", &PlayVideo::Scene_number)
        .field("Scene_name", &PlayVideo::Scene_name)
        .field("Video_player", &PlayVideo::Video_player)
        .field("Video_clip", &PlayVideo::Video_clip)
        .field("Active", &PlayVideo::Active)
        .method("Skip", &PlayVideo::Skip);
}
