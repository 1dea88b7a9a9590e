#pragma once
// How the course objects recognise the launched figure: by its flight control on the very object
// that touched (no tags, no names, no parents).

#include "launch/player_control.h"
#include "platform/scene/scene_object.h"

// The Player_control of exactly this object, or null (also for a null object).
inline Player_control* player_control_on(const platform::Scene_object* touching) {
    return touching ? touching->get_component<Player_control>() : nullptr;
}
