#include "launch/controller_player.h"

#include "platform/input/input.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_system.h"

using platform::Key_code;

namespace {

// The key stored under `name`, read every frame so that a rebinding counts at once.
Key_code bound_key(const std::string& name, Key_code fixed) {
    if (name.empty()) return fixed;
    const platform::Settings_store* store = platform::settings_or_null();
    if (!store || !store->has_key(name)) return fixed;
    const auto parsed = platform::parse_key_code(store->get_string(name));
    return parsed && *parsed != Key_code::None ? *parsed : fixed;
}

bool is_mouse_button(Key_code key) {
    return key >= Key_code::Mouse0 && key <= Key_code::Mouse6;
}

}  // namespace

Key_code Controller_player::Find_out_attack_key() const {
    return bound_key(Attack_key_name, Key_code::Mouse0);
}

Key_code Controller_player::Find_out_jump_key() const {
    return bound_key(Jump_key_name, Key_code::Space);
}

void Controller_player::update() {
    const platform::Input& input = engine().subsystem<platform::Input>();
    // The bound keys (settings) and the canvases are looked up only in a frame in which some key
    // went down: a canvas search every frame was a twentieth of a headless run.
    if (input.any_key_down()) {
        const Key_code attack = Find_out_attack_key();
        if (input.get_key_down(attack) && !Attack_d.empty()) {
            const bool over_ui = is_mouse_button(attack) &&
                                 engine().subsystem<platform::Ui_system>().raycast(
                                     input.mouse_position()) != nullptr;
            if (!over_ui) Attack_d.invoke();
        }
        if (input.get_key_down(Find_out_jump_key()) && !Jump_d.empty()) Jump_d.invoke();
    }

    auto held = [&](Key_code a, Key_code b) { return input.get_key(a) || input.get_key(b); };
    const int vertical = held(Key_code::W, Key_code::UpArrow)     ? 1
                         : held(Key_code::S, Key_code::DownArrow) ? -1
                                                                  : 0;
    const int horizontal = held(Key_code::D, Key_code::RightArrow)  ? 1
                           : held(Key_code::A, Key_code::LeftArrow) ? -1
                                                                    : 0;
    if (!Move_d.empty()) Move_d.invoke(vertical, horizontal);

    const float mouse_y = input.get_axis("Mouse Y");
    const float mouse_x = input.get_axis("Mouse X");
    if (!Rotation_camera_d.empty()) Rotation_camera_d.invoke(mouse_y, mouse_x);
}
