/*
 * Shows one of the shared hint boxes when the pointer enters an element and hides it again
 * afterwards. The container is looked up once at the start; each entry then picks a box, copies
 * this element's text keys to the box's loader, and only then switches the box on. UI_hint
 * remembers that box, so leaving or disabling hides the one shown last.
 */
#include "localization/description_hint.h"

#include "localization/lang_manager.h"
#include "platform/scene/scene_object.h"

using platform::Scene_object;

const char* Description_hint::Box_name(platform::Vec3 local) {
    if (local.x < 0 && local.y > 0) return "Hint_up_left";
    if (local.x > 0 && local.y > 0) return "Hint_up_right";
    if (local.x < 0 && local.y < 0) return "Hint_down_left";
    if (local.x > 0 && local.y < 0) return "Hint_down_right";
    return nullptr;
}

void Description_hint::on_start() {
    Obj_description_hint.reset(engine().find_object("Description_hint"));
}

void Description_hint::on_pointer_enter(const platform::Pointer_event&) {
    if (!Position_object) Position_object.reset(&object());
    const platform::Transform& anchor = Position_object->transform();
    const char* name = Box_name(anchor.local_position());
    Scene_object* container = Obj_description_hint.get();
    // An anchor on an axis, such as (0, 50), belongs to no quadrant and shows no hint.
    if (!name || !container) return;
    platform::Transform* box = container->transform().find(name);
    if (!box) return;
    UI_hint.reset(&box->object());
    if (auto* text = box->object().get_component_in_children<Lang_manager>(true)) {
        text->Folder_name = Folder_name;
        text->Indificator = Indificator;
        text->Text_name = Text_name;
    }
    // Enabling the box's text loader reads the text just selected.
    box->object().set_active(true);
    box->set_position(anchor.position());
}

void Description_hint::on_pointer_exit(const platform::Pointer_event&) {
    if (Scene_object* box = UI_hint.get()) box->set_active(false);
}

// Covers an element that is switched off while its hint is still showing.
void Description_hint::on_disable() {
    if (Scene_object* box = UI_hint.get()) box->set_active(false);
}
