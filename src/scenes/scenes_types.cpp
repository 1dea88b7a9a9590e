/*
 * Describes the scene-flow behaviours to the type registry: menus, level entries, fades, loading
 * and video scenes. One function adds the enumerations first, then an entry per behaviour that
 * pairs quoted names with member pointers. Those names are independent of the C++ identifiers, so
 * renaming a member leaves its registered name as it was. Where a description quotes a default,
 * the value itself sits in the header's member initialiser, and the two have to be changed
 * together.
 */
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
    // The numbers must equal the enumerators' values in E: PlayVideo's Progressbar is 1, so the
    // text "Progressbar" has to map to 1. A new loading type therefore needs the same value in all
    // three enumerations and a pair here.
    registry.add_enum<E>({{"Instant", 0}, {"Progressbar", 1}}, "Type_level_loading");
}

}  // namespace

void register_scenes_types(platform::Type_registry& registry) {
    // Enumerations with the same name in different classes are still distinct C++ types, so each
    // gets its own registration, made before the behaviour whose Type field uses it.
    add_loading_type<Load_scene::Type_level_loading>(registry);
    add_loading_type<Fon_black_loading::Type_level_loading>(registry);
    add_loading_type<PlayVideo::Type_level_loading>(registry);

    // Load_scene has three overloads under one registered name; the template argument tells which
    // one &GameMenu::Load_scene means: void takes no argument, std::int32_t a build index, const
    // std::string& a scene name. Without it the member pointer would be ambiguous.
    registry.add<GameMenu>("GameMenu")
        .about("The game menu of a level")
        .field("Scene_main_menu", &GameMenu::Scene_main_menu,
               "name of the scene that leads to the main menu; \"Main_menu\"")
        .field("Load_scene_name", &GameMenu::Load_scene_name,
               "name of the scene that the argument-less Load_scene loads; \"Menu\"")
        .field("Exit_key", &GameMenu::Exit_key, "the key that shows and hides the menu (Escape)")
        .field("Bookmark", &GameMenu::Bookmark,
               "the menu's tab panels (sub-pages opened from the menu); an empty list")
        .field("Cursor_active", &GameMenu::Cursor_active,
               "when true, showing and hiding the menu also changes the pointer lock mode; false")
        .field("Shown_event", &GameMenu::Shown_event, "raised when the menu's key shows the menu")
        .field("Hidden_event", &GameMenu::Hidden_event, "raised when the menu's key hides the menu")
        .method("Continue", &GameMenu::Continue)
        .method("Restart_scene", &GameMenu::Restart_scene)
        .method("Load_main_menu", &GameMenu::Load_main_menu)
        .method<void>("Load_scene", &GameMenu::Load_scene)
        .method<std::int32_t>("Load_scene", &GameMenu::Load_scene)
        .method<const std::string&>("Load_scene", &GameMenu::Load_scene)
        .method("Next_scene", &GameMenu::Next_scene)
        .method("Exit_game", &GameMenu::Exit_game);

    // Only the argument-less Load_scene is offered, so the target stays in the menu's
    // Load_scene_name and cannot be given by the button.
    registry.add<Game_menu_button>("Game_menu_button")
        .about("The game menu's operations for buttons outside the menu (the end canvases)")
        .method("Restart_scene", &Game_menu_button::Restart_scene)
        .method("Next_scene", &Game_menu_button::Next_scene)
        .method("Load_main_menu", &Game_menu_button::Load_main_menu)
        .method<void>("Load_scene", &Game_menu_button::Load_scene);

    registry.add<Main_menu>("Main_menu").about("The behaviour of the main-menu scene");

    // A scene that changes Seen_key shows the intro once more to a player who has seen it, since
    // nothing is stored under the new key yet.
    registry.add<First_start_intro>("First_start_intro")
        .about("Shows the intro once")
        .field("Intro_scene", &First_start_intro::Intro_scene, "the video scene of the intro")
        .field("Seen_key", &First_start_intro::Seen_key,
               "the settings key that records that the intro was shown");

    registry.add<Level_card>("Level_card")
        .about("A level's card in the level list: open or locked, its stars and its best")
        .field("Index_lvl", &Level_card::Index_lvl,
               "the level's number (its game state's Index_lvl), not its build index")
        .field("Lock", &Level_card::Lock,
               "shown while the level is locked (the lock and the text saying what opens it)")
        .field("Open_array", &Level_card::Open_array,
               "shown while the level is open; the play button is one of them")
        .field("Star_array", &Level_card::Star_array,
               "one text per star, in order; earned ones take the lit colour")
        .field("Best_text", &Level_card::Best_text, "the level's best total; absent shows nothing");

    // The scene must be laid out as with the button shown, because the gate starts from the open
    // state. With Gap 80, hiding the button raises the Raise_array objects by 80; a panel 400 high
    // with pivot y 0.5 shrinks to 320 and moves up 40, so its top stays put. Showing the button
    // applies the current Gap in reverse, so Gap must not change in between.
    registry.add<Next_level_gate>("Next_level_gate")
        .about("Offers \"Next level\" only when the next level is open")
        .field("Next_level_button", &Next_level_gate::Next_level_button,
               "the \"Next level\" button's object")
        .field("Raise_array", &Next_level_gate::Raise_array,
               "objects below the button, raised by Gap while it is hidden")
        .field("Shorten_array", &Next_level_gate::Shorten_array,
               "panels shortened at the bottom by Gap while it is hidden")
        .field("Gap", &Next_level_gate::Gap, "the button's row height, in canvas units");

    registry.add<Total_stars_text>("Total_stars_text")
        .about("Shows the stars earned on every level together")
        .field("Levels", &Total_stars_text::Levels,
               "the number of levels whose stars count (the levels of the build)")
        .field("Stars_text", &Total_stars_text::Stars_text,
               "where the count is shown; the UI text on the same object when absent");

    registry.add<Saved_money_text>("Saved_money_text")
        .about(
            "Shows a level's saved money (1 on a never-played level) whenever its object becomes "
            "active")
        .field("Index_lvl", &Saved_money_text::Index_lvl,
               "the level's number (its Index_lvl), not its build index")
        .field("Money_text", &Saved_money_text::Money_text,
               "where the money is shown; the text on the same object when absent");

    // N_lvl counts on from 1 whatever page is visible at first, so the scene should start with
    // page 1 shown: with page 2 shown, the first Next_lvl would show page 2 again.
    registry.add<Lvl_manager>("Lvl_manager")
        .about("A pager over scene objects (the level list's pages)")
        .field("Lvl", &Lvl_manager::Lvl,
               "the pages, set in the scene; an empty list on construction")
        .field("N_lvl", &Lvl_manager::N_lvl,
               "number of the page that was last shown, counted from 1; 1 on construction; not set "
               "from the scene")
        .method("Next_lvl", &Lvl_manager::Next_lvl)
        .method("Previous_lvl", &Lvl_manager::Previous_lvl);

    // The entry sets only the button's build index, so the button's Scene_name has to stay empty;
    // a name there would win over the index.
    registry.add<List_lvl>("List_lvl")
        .about("A level entry")
        .field("Scene_number", &List_lvl::Scene_number,
               "build index of the scene that this entry stands for; 1 on construction")
        .field("Script_load_scene", &List_lvl::Script_load_scene,
               "the load button that this entry points at its scene");

    // With Progressbar the target travels through the settings store: Scene_number 5 with an empty
    // Scene_name stores 5 and an empty name, while a name leaves the stored index untouched and
    // takes precedence over it.
    registry.add<Load_scene>("Load_scene")
        .about("A scene-load button")
        .field("Type", &Load_scene::Type,
               "Instant: load the target at once; Progressbar: go through the loading scene. "
               "Instant on construction")
        .field("Scene_number", &Load_scene::Scene_number,
               "the target's build index, used when Scene_name is empty; 0 on construction. A "
               "level entry (List_lvl) overwrites it at run time")
        .field("Scene_name", &Load_scene::Scene_name,
               "the target's scene name; empty text means that the target is given by Scene_number")
        .method("Load", &Load_scene::Load);

    // No field names the target, which comes from the settings store. Timer_end_scene matters only
    // with Player_button_enter true; otherwise the new scene waits just for the load and the
    // video. Video_clip is written as a file name through the Field_codec in video_types.h, so
    // that header has to be included here.
    registry.add<LevelLoading>("LevelLoading")
        .about("The behaviour of the loading scene")
        .field("ProgressIm", &LevelLoading::ProgressIm,
               "progress bar: its fill amount shows the load's progress")
        .field("Key_button", &LevelLoading::Key_button,
               "the key that starts the new scene when a key press is required; the Space key on "
               "construction")
        .field("Player_button_enter", &LevelLoading::Player_button_enter,
               "true: the player must press Key_button to continue; false on construction")
        .field("Video_player", &LevelLoading::Video_player,
               "a video shown during the load; the new scene is not shown while it plays")
        .field("Video_clip", &LevelLoading::Video_clip,
               "if present, it becomes the video player's clip when the behaviour starts")
        .field("Timer_end_scene", &LevelLoading::Timer_end_scene,
               "time after the behaviour starts before a key press is accepted; 4 on construction")
        .field("End_timer", &LevelLoading::End_timer,
               "false until Timer_end_scene seconds have passed; not set from the scene");

    using F = Fon_black_loading;
    // A name left in Id_name_load_scene wins over the index overload: with "Menu" there,
    // Start_loading(3) loads "Menu". Blank here includes " ", unlike in Load_scene, where only
    // empty text counts. The initial Color_alpha 1 and Black_up false make a scene open black and
    // lighten; at Speed_blackout 0.5 that takes two seconds of game time.
    registry.add<F>("Fon_black_loading")
        .about("The black fade of a scene")
        .field("Type", &F::Type,
               "how the target is loaded; set in the scene; Instant on construction")
        .field("Speed_blackout", &F::Speed_blackout,
               "how fast the image's opacity changes; set in the scene; 1 on construction (a full "
               "fade takes 1 second)")
        .field("Image_fon_black", &F::Image_fon_black,
               "the full-screen image that darkens and lightens; set in the scene")
        .field("Id_number_load_scene", &F::Id_number_load_scene,
               "build index of the target; 0 on construction")
        .field("Id_name_load_scene", &F::Id_name_load_scene,
               "name of the target; absent on construction")
        .field("End", &F::End,
               "true once the current fade has reached its end; false on construction")
        .field("Black_up", &F::Black_up,
               "direction of the fade: true darkens, false lightens; false on construction")
        .field("Color_alpha", &F::Color_alpha,
               "current opacity of the image; 1 (fully black) on construction")
        .method<std::int32_t>("Start_loading", &F::Start_loading)
        .method<const std::string&>("Start_loading", &F::Start_loading)
        .method("Exit_game", &F::Exit_game);

    // Skip is registered so that a tap can be bound to it; the Escape key needs no binding. Active
    // reports how far the behaviour has got and is no setting.
    registry.add<PlayVideo>("PlayVideo")
        .about("The behaviour of a video scene")
        .field("Type", &PlayVideo::Type, "how the target is loaded; set in the scene")
        .field("Scene_number", &PlayVideo::Scene_number,
               "build index of the target, used when Scene_name is empty; set in the scene")
        .field("Scene_name", &PlayVideo::Scene_name,
               "name of the target; empty text means that the target is given by Scene_number; set "
               "in the scene")
        .field("Video_player", &PlayVideo::Video_player, "plays the clip; set in the scene")
        .field("Video_clip", &PlayVideo::Video_clip, "the clip to play; set in the scene")
        .field("Active", &PlayVideo::Active,
               "true once playback has been started; false on construction")
        .method("Skip", &PlayVideo::Skip);
}
