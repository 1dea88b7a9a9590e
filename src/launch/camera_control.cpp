#include "launch/camera_control.h"

#include "core/game_administrator.h"
#include "platform/render/camera.h"

void Camera_control::on_create() {
    if (Game_administrator* game = Game_administrator::Instance())
        game->Add_camera(get_component<platform::Camera>());
}

void Camera_control::late_update() {
    if (Activity_bool) Follow();
}

void Camera_control::on_debug_overlay(platform::Debug_draw&) {
    if (Debug_mode) Follow();
}

void Camera_control::Follow() {
    if (!Target) return;
    transform().set_position(Target->transform().position() + Offset);
}
