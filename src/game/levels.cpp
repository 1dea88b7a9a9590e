/*
 * Finds a build's playable scenes by loading each one and testing it with is_level_loaded.
 */
#include "game/levels.h"

#include "core/game_administrator.h"
#include "launch/cannon.h"

bool is_level_loaded(platform::Engine& engine) {
    return engine.find_active<Game_administrator>() && engine.find_active<Cannon>();
}

std::vector<Build_level> levels_of_build(platform::Engine& engine, platform::Scene_manager& scenes,
                                         std::vector<std::string>* unloadable) {
    std::vector<Build_level> levels;
    const std::vector<std::string> names = scenes.build_list().names();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        if (!scenes.load_scene_now(i)) {
            if (unloadable) unloadable->push_back(names[static_cast<size_t>(i)]);
            continue;
        }
        // The index is the position in the full build list, gaps included: if only the second and
        // fourth scenes are levels, they get 1 and 3.
        if (is_level_loaded(engine)) levels.push_back({names[static_cast<size_t>(i)], i});
    }
    engine.unload_all_scenes();
    return levels;
}
