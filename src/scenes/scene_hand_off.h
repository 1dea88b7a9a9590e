#pragma once
// Scene changes shared by the scene-load button, the fade and the video scene: a load at once
// by build index or by name, and the hand-off to the loading scene, whose target travels in the
// settings store under "Load_scene_ID" (build index) and "Load_scene_name" (name, or empty text
// when the target is given by index). The keys stay in the store after use.

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace scene_hand_off {

inline constexpr std::string_view k_id_key = "Load_scene_ID";
inline constexpr std::string_view k_name_key = "Load_scene_name";
// The loading scene, which must be in the build.
inline constexpr std::string_view k_loading_scene = "Loading";

// Replaces the loaded scenes at the end of the frame with the scene named `name`, or with build
// index `build_index` when `name` is empty. False (logged by the scene manager) when refused.
bool load_now(platform::Engine& engine, int build_index, std::string_view name);

// Writes the target (by name when `name` is not empty, leaving "Load_scene_ID" as it was; else
// the index with an empty name), saves the store, then asks for the loading scene. False when
// the loading scene cannot be loaded (logged); the keys are written all the same.
bool to_loading_scene(platform::Engine& engine, int build_index, std::string_view name);

// The target that the last hand-off left in the store.
struct Target {
    int build_index = 0;
    std::string name;  // empty: the target is build_index
};
Target read_target();

}  // namespace scene_hand_off
