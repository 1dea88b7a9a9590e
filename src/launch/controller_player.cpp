#include "launch/controller_player.h"

#include "platform/input/input.h"

using platform::Key_code;

void Controller_player::update() {
    const platform::Input& input = engine().subsystem<platform::Input>();
    if (input.get_mouse_button_down(0) && !Attack_d.empty()) Attack_d.invoke();
    if (input.get_key_down(Key_code::Space) && !Jump_d.empty()) Jump_d.invoke();

    const int vertical = input.get_key(Key_code::W) ? 1 : input.get_key(Key_code::S) ? -1 : 0;
    const int horizontal = input.get_key(Key_code::D) ? 1 : input.get_key(Key_code::A) ? -1 : 0;
    if (!Move_d.empty()) Move_d.invoke(vertical, horizontal);

    const float mouse_y = input.get_axis("Mouse Y");
    const float mouse_x = input.get_axis("Mouse X");
    if (!Rotation_camera_d.empty()) Rotation_camera_d.invoke(mouse_y, mouse_x);
}
