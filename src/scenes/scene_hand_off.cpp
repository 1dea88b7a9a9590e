#include "scenes/scene_hand_off.h"

#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace scene_hand_off {

bool load_now(platform::Engine& engine, int build_index, std::string_view name) {
    auto& scenes = engine.subsystem<platform::Scene_manager>();
    return name.empty() ? scenes.load_scene(build_index) : scenes.load_scene(name);
}

bool to_loading_scene(platform::Engine& engine, int build_index, std::string_view name) {
    platform::Settings_store& store = platform::settings();
    if (name.empty()) {
        store.set_int(k_id_key, build_index);
        store.set_string(k_name_key, "");
    } else {
        store.set_string(k_name_key, name);
    }
    // A failed save is logged by the store and keeps the values in memory, where the loading
    // scene reads them; the change goes on.
    store.save();
    return engine.subsystem<platform::Scene_manager>().load_scene(k_loading_scene);
}

Target read_target() {
    const platform::Settings_store& store = platform::settings();
    return {store.get_int(k_id_key, 0), store.get_string(k_name_key, "")};
}

}  // namespace scene_hand_off
