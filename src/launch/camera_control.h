#pragma once
// The follow camera: registers the camera on its object with the game state, and once switched
// on keeps its object at a fixed offset from the target point, after all per-frame work of the
// frame. It neither turns nor smooths; a shake (a wall hit, a trampoline throw) jolts it for a
// moment around that place. A won run stops it where it stands, outside the finish.

#include "core/singleton.h"
#include "platform/math/vec.h"
#include "platform/scene/ref.h"

class Camera_control : public Singleton<Camera_control> {
  public:
    // The point to follow; may be absent (the camera then stays where it is).
    platform::Ref<platform::Scene_object> Target;
    // The camera's position relative to the target, in world axes.
    platform::Vec3 Offset;
    // Following is switched on.
    bool Activity_bool = false;
    // Place the camera at the target in the editor's debug overlay too.
    bool Debug_mode = false;
    // Seconds of scaled game time that a shake lasts; its jolt fades to nothing over them.
    float Shake_time = 0.3f;
    // The view widens by up to Wide_extra_fov degrees as the followed point's speed rises from
    // Wide_from_speed to Wide_full_speed world units a second, so that speed shows.
    float Wide_extra_fov = 14;
    float Wide_from_speed = 12;
    float Wide_full_speed = 40;

    // Jolts the following camera by up to `strength` world units, fading over Shake_time; a new
    // shake replaces one under way. Bound to course events in the scenes.
    void Shake(float strength);

    void Change_activity(bool _activity) { Activity_bool = _activity; }
    // The point to follow; null clears it.
    void Add_point_player(platform::Scene_object* _point) { Target.reset(_point); }

    void on_create() override;
    void on_start() override;
    void late_update() override;
    void on_debug_overlay(platform::Debug_draw& draw) override;

  private:
    void Follow();
    // Reached through the game state's end-of-run event.
    void Run_ended();
    // The jolt of the shake under way at this frame; zero without one.
    platform::Vec3 Shake_offset();

    // Widens the camera's view with the target's speed; the camera's own view angle is the base.
    void Widen_with_speed(platform::Vec3 target_position);

    float shake_strength_ = 0;
    float base_fov_ = -1;
    float extra_fov_ = 0;
    bool has_last_target_ = false;
    platform::Vec3 last_target_;
    float shake_left_ = 0;
};
