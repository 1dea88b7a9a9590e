/*
 * Enters the two localization behaviours in the type registry, tying each name used in scene data
 * to a class or member.
 */
#include "localization/localization_types.h"

#include "localization/description_hint.h"
#include "localization/lang_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_text.h"

void register_localization_types(platform::Type_registry& registry) {
    // The strings are the names scene data uses, so a member can be renamed in C++ as long as its
    // string stays.
    registry.add<Lang_manager>("Lang_manager")
        .field("UI_text", &Lang_manager::UI_text)
        .field("Folder_name", &Lang_manager::Folder_name)
        .field("Indificator", &Lang_manager::Indificator)
        .field("Text_name", &Lang_manager::Text_name)
        .field("Path", &Lang_manager::Path)
        .field("Argument", &Lang_manager::Argument)
        .method("Load", &Lang_manager::Load);

    using D = Description_hint;
    // Only data members are entered; the pointer hooks are overrides and have no entry.
    registry.add<D>("Description_hint")
        .field("Obj_description_hint", &D::Obj_description_hint)
        .field("UI_hint", &D::UI_hint)
        .field("Position_object", &D::Position_object)
        .field("Folder_name", &D::Folder_name)
        .field("Indificator", &D::Indificator)
        .field("Text_name", &D::Text_name);
}
