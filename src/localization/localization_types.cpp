#include "localization/localization_types.h"

#include "localization/description_hint.h"
#include "localization/lang_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_text.h"

void register_localization_types(platform::Type_registry& registry) {
    registry.add<Lang_manager>("Lang_manager")
        .about("A localized UI text")
        .field("UI_text", &Lang_manager::UI_text,
               "where the text is shown; if absent when the behaviour is enabled, the UI text on "
               "the same scene object is taken")
        .field("Folder_name", &Lang_manager::Folder_name,
               "name of the folder with the translation; \"Main_menu\" on construction")
        .field("Indificator", &Lang_manager::Indificator,
               "name of the section in the file; \"Menu\" on construction")
        .field("Text_name", &Lang_manager::Text_name,
               "name of the text in the section; \"Start\" on construction")
        .field("Path", &Lang_manager::Path,
               "the full path of the file last read by the direct read; not set from the scene")
        .field("Argument", &Lang_manager::Argument,
               "put in place of \"{0}\" in the text (a level's number); empty leaves the text "
               "as the file has it")
        .method("Load", &Lang_manager::Load);

    using D = Description_hint;
    registry.add<D>("Description_hint")
        .about("A hint shown while the pointer rests on an interface element")
        .field("Obj_description_hint", &D::Obj_description_hint,
               "the hint container; found when the behaviour starts; not set from the scene")
        .field("UI_hint", &D::UI_hint, "the box shown last; not set from the scene")
        .field("Position_object", &D::Position_object,
               "the anchor: the point where the box is placed, whose local position picks the "
               "quadrant; if absent, the element's own transform; set in the scene")
        .field("Folder_name", &D::Folder_name,
               "the language-file folder of the hint's text; \"Main_menu\" on construction")
        .field("Indificator", &D::Indificator,
               "the section of the hint's text; \"Menu\" on construction")
        .field("Text_name", &D::Text_name,
               "the name of the hint's text; \"Start\" on construction");
}
