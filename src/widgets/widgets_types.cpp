#include "widgets/widgets_types.h"

#include "platform/audio/audio_types.h"
#include "platform/scene/type_registry.h"
#include "widgets/author_element.h"
#include "widgets/authors_menu.h"
#include "widgets/change_visual_image_ui.h"
#include "widgets/illumination.h"
#include "widgets/link.h"
#include "widgets/on_object_button.h"
#include "widgets/unsaved_progress_notice.h"
#include "widgets/version_manager.h"

void register_widgets_types(platform::Type_registry& registry) {
    // Clips are written as audio asset names, sprites as sprite names ("" for none). The audio
    // source is found on the widget's own object when it starts.
    registry.add<Illumination>("Illumination")
        .field("Sound_enter", &Illumination::Sound_enter)
        .field("Sound_exit", &Illumination::Sound_exit)
        .field("Sound_homing", &Illumination::Sound_homing)
        .field("Sprite_def", &Illumination::Sprite_def)
        .field("Sprite_enter", &Illumination::Sprite_enter)
        .field("Sprite_homing", &Illumination::Sprite_homing);

    registry.add<Link>("Link")
        .field("link", &Link::link)
        .field("color_enter", &Link::color_enter)
        .field("color_exit", &Link::color_exit)
        .field("Text_", &Link::Text_)
        .method("Active", &Link::Active);

    registry.add<Change_visual_image_ui>("Change_visual_image_ui")
        .field("Sprite_lvl", &Change_visual_image_ui::Sprite_lvl)
        .field("Nomer_sprite", &Change_visual_image_ui::Nomer_sprite)
        .field("Image_UI", &Change_visual_image_ui::Image_UI)
        .field("Sprite_obj", &Change_visual_image_ui::Sprite_obj)
        .method("Up", &Change_visual_image_ui::Up)
        .method("Down", &Change_visual_image_ui::Down);

    registry.add<On_object_button>("On_object_button")
        .field("On_and_button_objects", &On_object_button::On_and_button_objects)
        .field("Off_objects", &On_object_button::Off_objects)
        .field("Active", &On_object_button::Active)
        .method("Button_version", &On_object_button::Button_version)
        .method("On_and_Off", &On_object_button::On_and_Off);

    registry.add<Unsaved_progress_notice>("Unsaved_progress_notice");
    registry.add<Version_manager>("Version_manager")
        .field("Version_text", &Version_manager::Version_text)
        .field("Version_format_text", &Version_manager::Version_format_text);

    registry.add_enum<Type_author>({{"Game_designer", 0},
                                    {"Programmer", 1},
                                    {"Artist_2D", 2},
                                    {"Artist_3D", 3},
                                    {"Interface_Artist", 4},
                                    {"Little_author", 5},
                                    {"Tester", 6},
                                    {"Sound_designer", 7},
                                    {"Voice_actor", 8},
                                    {"Level_designer", 9},
                                    {"Screenwriter", 10},
                                    {"Special_thanks", 11}},
                                   "Type_author");
    registry.add<Authors_menu>("Authors_menu")
        .field("Author_category", &Authors_menu::Author_category)
        .field("Name_Author", &Authors_menu::Name_Author)
        .field("Link_VK", &Authors_menu::Link_VK)
        .field("Link_Telegram", &Authors_menu::Link_Telegram)
        .field("Authors_prefab_menu", &Authors_menu::Authors_prefab_menu)
        .field("Parrents_transform", &Authors_menu::Parrents_transform)
        .method("Generation_author", &Authors_menu::Generation_author);

    registry.add<Author_element>("Author_element")
        .field("Name", &Author_element::Name)
        .field("Link_VK", &Author_element::Link_VK)
        .field("Link_Telegram", &Author_element::Link_Telegram);
}
