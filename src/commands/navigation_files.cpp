/*
 * Writes baked navigation meshes for scenes and checks existing ones against the scenes they
 * belong to. Both entry points load a scene through with_scene, which swaps in a scratch store,
 * opens an engine and lends its Navigation to a callback; results come back in variables the
 * callback captures by reference. Baking goes from the build's scene names to files, while
 * checking goes from the files in the scenes folder back to scene names. A scene that fails to
 * load does not stop the ones after it.
 */
#include "commands/navigation_files.h"

#include <algorithm>
#include <functional>
#include <set>

#include "platform/app/analytics.h"
#include "commands/app_commands.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"

namespace platform {
namespace {

// Loads `name` in an engine of its own, with a fresh in-memory store and no analytics (the
// user's progress is neither read nor changed), and hands its navigation to `use`. False when
// the scene does not load (the loader has logged why).
bool with_scene(const Type_registry& registry, const Asset_paths& assets, const std::string& name,
                const std::function<void(Navigation&)>& use) {
    // Declared outside the block below so that it outlives the engine, which is destroyed while
    // this store is still the current one.
    Settings_store scratch;
    Settings_store* previous_store = set_current_settings(&scratch);
    Analytics* previous_analytics = set_current_analytics(nullptr);
    bool loaded = false;
    {
        Engine engine;
        Scene_manager& scenes = engine.subsystem<Scene_manager>();
        if (scenes.configure(registry, assets).empty() && scenes.load_scene_now(name)) {
            loaded = true;
            // The engine ends with this block, so the callback must not keep the reference. When
            // loading fails the callback is not called, and the caller's variables keep their
            // initial values.
            use(engine.subsystem<Navigation>());
        }
    }
    set_current_analytics(previous_analytics);
    set_current_settings(previous_store);
    return loaded;
}

}  // namespace

int run_bake_navigation(const Type_registry& registry, const Asset_paths& assets,
                        const std::string& scene, std::ostream& out, std::ostream& err) {
    std::vector<Load_error> errors;
    Build_list build = Build_list::read(assets.build_file(), errors);
    // An error in the build list stops the command before any mesh is written.
    if (!errors.empty()) {
        for (auto& e : errors) err << "error: " << e.to_string() << "\n";
        return k_exit_failure;
    }
    std::vector<std::string> names = build.names();
    if (!scene.empty()) {
        int index = build.index_of(scene);
        // The name is tried first, so a scene called 2 wins over build index 2. An index may have
        // up to eight digits, at most 99999999, which fits an int and keeps stoi from throwing.
        if (index < 0 && scene.size() < 9 &&
            std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; }))
            index = std::stoi(scene);
        const std::string* found = build.name(index);
        if (!found) {
            err << "ragshot: --scene " << scene << ": no such scene in the build ("
                << build.size() << " scenes in " << assets.build_file().string() << ")\n";
            return k_exit_usage;
        }
        names = {*found};
    }
    int failures = 0, baked = 0;
    for (const std::string& name : names) {
        const std::filesystem::path file = Navigation::baked_file(assets.scenes_folder(), name);
        bool has_surfaces = true;
        std::string error;
        bool ok = false;
        const bool loaded = with_scene(registry, assets, name, [&](Navigation& nav) {
            has_surfaces = nav.has_surfaces();
            if (has_surfaces) ok = nav.bake(file, error);
        });
        // Tested first because the callback has set nothing when the scene did not load:
        // has_surfaces would still be true and ok false, which would read as a failed bake.
        if (!loaded) {
            err << "ragshot: scene '" << name << "' could not be loaded (see the errors above)\n";
            ++failures;
        } else if (!has_surfaces) {
            // A scene without surfaces is no failure, and is mentioned only when it was asked for
            // with --scene.
            if (!scene.empty()) out << name << ": no navigation surfaces, nothing to bake\n";
        } else if (!ok) {
            err << "ragshot: the navigation mesh of '" << name << "' was not baked: " << error
                << "\n";
            ++failures;
        } else {
            out << "baked " << file.string() << "\n";
            ++baked;
        }
    }
    // One failure decides the exit code, though the meshes already written for other scenes stay.
    if (failures) return k_exit_failure;
    if (baked == 0 && scene.empty()) out << "no scene of the build has navigation surfaces\n";
    return k_exit_ok;
}

// The search starts from the files found, so a scene that has no baked file is not reported here.
size_t check_navigation_files(const Type_registry& registry, const Asset_paths& assets,
                              const Build_list& build, std::ostream& err) {
    size_t errors = 0;
    std::set<std::string> in_build(build.names().begin(), build.names().end());
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (auto& entry : std::filesystem::directory_iterator(assets.scenes_folder(), ec))
        if (entry.path().extension() == ".navmesh") files.push_back(entry.path());
    // Directory entries come in no fixed order; sorting keeps the messages in the same order from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // The file name without its extension is the scene name: harbor.navmesh belongs to the
        // scene harbor.
        const std::string name = file.stem().string();
        if (!in_build.count(name)) {
            err << "warning: " << file.string() << " is the navigation mesh of no scene of the "
                << "build and was not checked\n";
            continue;
        }
        Baked_mesh_state state = Baked_mesh_state::missing;
        std::string fault;
        if (!with_scene(registry, assets, name,
                        [&](Navigation& nav) { state = nav.check_baked(file, &fault); }))
            continue;  // the scene's own errors are reported by the scene check
        if (state == Baked_mesh_state::current) continue;
        // A stale mesh has its own wording. For the other states the message is "is " followed by
        // the fault, so the text check_baked fills in has to read on from there.
        err << "error: " << file.string()
            << (state == Baked_mesh_state::stale
                    ? ": does not match the walkable geometry of scene '" + name +
                          "' (bake it again with ragshot --bake-navigation --scene " + name + ")"
                    : ": is " + fault + " (bake it again with ragshot --bake-navigation --scene " +
                          name + ")")
            << "\n";
        ++errors;
    }
    return errors;
}

}  // namespace platform
