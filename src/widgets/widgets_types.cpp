/*
 * Tells the registry handed in which widget types scene files may use, with the field names they
 * set and the methods that bindings can call. Pointer handlers, on_start and update are not
 * listed, as they are overrides of the behaviour base. The credits types work together:
 * Authors_menu holds the data of the next line, Author_element the text and buttons of one line,
 * and Link is the type of those buttons.
 */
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

// The quoted names are what scene data refers to, so changing one breaks scenes that use it, while
// a C++ member can be renamed here without touching them.
void register_widgets_types(platform::Type_registry& registry) {
    // Clips are written as audio asset names, sprites as sprite names ("" for none). The audio
    // source is found on the widget's own object when it starts.
    registry.add<Illumination>("Illumination")
        .about("Sprite and sound feedback of a button while the pointer is over it and presses it")
        .field("Sound_enter", &Illumination::Sound_enter, "played when the pointer enters")
        .field("Sound_exit", &Illumination::Sound_exit, "played when the pointer leaves")
        .field("Sound_homing", &Illumination::Sound_homing,
               "played when the pointer presses and when it releases")
        .field("Sprite_def", &Illumination::Sprite_def,
               "the normal look; if absent when the behaviour starts, the image's current sprite")
        .field("Sprite_enter", &Illumination::Sprite_enter,
               "the look while the pointer is over the widget")
        .field("Sprite_homing", &Illumination::Sprite_homing,
               "the look while the widget is pressed");

    // Active is registered because a scene button calls it; the colour changes come from the
    // pointer overrides and need no binding.
    registry.add<Link>("Link")
        .about(
            "A text that changes colour under the pointer and opens a web address when activated "
            "(bound to a button in the scene)")
        .field("link", &Link::link, "the address to open")
        .field("color_enter", &Link::color_enter, "text colour under the pointer")
        .field("color_exit", &Link::color_exit, "text colour otherwise")
        .field("Text_", &Link::Text_, "the text whose colour changes")
        .method("Active", &Link::Active);

    // Up and Down are the callers of Show, so a starting Nomer_sprite is not drawn by itself. With
    // 4 pictures and a start at 0, Up shows index 1, Down then stays at 1, and Up stops at 3.
    registry.add<Change_visual_image_ui>("Change_visual_image_ui")
        .about("Steps through a list of pictures with up and down buttons, without wrapping")
        .field("Sprite_lvl", &Change_visual_image_ui::Sprite_lvl, "the pictures to step through")
        .field("Nomer_sprite", &Change_visual_image_ui::Nomer_sprite, "index of the picture shown")
        .field("Image_UI", &Change_visual_image_ui::Image_UI, "where the picture is shown")
        .field("Sprite_obj", &Change_visual_image_ui::Sprite_obj,
               "when set (not empty), follows the name of the picture shown")
        .method("Up", &Change_visual_image_ui::Up)
        .method("Down", &Change_visual_image_ui::Down);

    // The value a scene gives Active decides the first press of Button_version, which inverts it
    // first: false leads to showing the group, true to hiding it.
    registry.add<On_object_button>("On_object_button")
        .about("Shows, hides or swaps groups of scene objects from a button")
        .field("On_and_button_objects", &On_object_button::On_and_button_objects,
               "the group that is toggled or shown")
        .field("Off_objects", &On_object_button::Off_objects, "the group that is hidden by a swap")
        .field("Active", &On_object_button::Active, "the toggle's state")
        .method("Button_version", &On_object_button::Button_version)
        .method("On_and_Off", &On_object_button::On_and_Off);

    registry.add<Unsaved_progress_notice>("Unsaved_progress_notice")
        .about("Shown only while the store can save nothing (a data folder that cannot be written)");
    // Both references are optional: without Version_format_text the label uses the built-in
    // format, and without Version_text Show returns before asking for the version.
    registry.add<Version_manager>("Version_manager")
        .about("Writes the application's version into a label when it starts")
        .field("Version_text", &Version_manager::Version_text,
               "where the version is written; absent: nowhere")
        .field("Version_format_text", &Version_manager::Version_format_text,
               "the label in the player's language, \"{0}\" standing for the version");

    // These pairs repeat the enumerators of Type_author by hand, so a change there must be made
    // here too. The number is also a position in Parrents_transform: Artist_3D is 3 and so belongs
    // to the fourth parent.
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
    // Generation_author takes no arguments: it works from the fields registered here, so the
    // category, name and addresses are set first. A Parrents_transform with 5 entries covers
    // indices 0 to 4, so a Tester line, index 6, would not be added.
    registry.add<Authors_menu>("Authors_menu")
        .about("The credits menu")
        .field("Author_category", &Authors_menu::Author_category,
               "the category of the next author line; Programmer on construction")
        .field("Name_Author", &Authors_menu::Name_Author,
               "the author's name; \"Имя Фамилия\" on construction")
        .field("Link_VK", &Authors_menu::Link_VK,
               "the author's VK page address; empty means no VK button")
        .field("Link_Telegram", &Authors_menu::Link_Telegram,
               "the author's Telegram address; empty means no Telegram button")
        .field("Authors_prefab_menu", &Authors_menu::Authors_prefab_menu,
               "the author line; carries an Author_element")
        .field("Parrents_transform", &Authors_menu::Parrents_transform,
               "the category parents, at the positions of the Type_author values (12 entries); an "
               "empty array on construction")
        .method("Generation_author", &Authors_menu::Generation_author);

    // Link_VK and Link_Telegram are references to Link components here, unlike the address strings
    // of the same names in Authors_menu. Update_info is not registered, so it is called from C++
    // code and not by a binding.
    registry.add<Author_element>("Author_element")
        .about("One line of the credits")
        .field("Name", &Author_element::Name, "shows the author's name")
        .field("Link_VK", &Author_element::Link_VK, "the VK button")
        .field("Link_Telegram", &Author_element::Link_Telegram, "the Telegram button");
}
