#pragma once
// Scene files (assets/scenes/<name>.json) and template files (assets/templates/<name>.json),
// read through the type registry. Reading checks a file completely, references included, before
// any object exists; only a file without errors is built, so a broken scene loads nothing.
// The file format is described in docs/scenes.md.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "platform/scene/load_error.h"
#include "platform/scene/object_paths.h"
#include "platform/scene/template_ref.h"
#include "platform/scene/type_registry.h"

namespace platform {

// Objects of a scene or template, template copies included, nest at most this deep (a root
// object is level 1). Deeper files are refused: loading, building, copying and dumping follow
// the object tree.
inline constexpr int k_max_object_depth = 64;
// A template may use templates that use templates... at most this many files deep (the shipped
// ones go 2 deep). Each file read within another keeps its objects' reading on the stack, some
// 0.9 KB a level: 16 files of 64 levels stay under 1 MiB, a phone thread's stack.
inline constexpr int k_max_template_chain = 16;

class Engine;
class Scene;
class Scene_object;
struct Object_tree;
class Template_library;

// A scene file read and checked: what the main thread builds. Immutable, so it may be handed
// from a worker thread to the main thread.
class Scene_data {
  public:
    Scene_data(std::string name, std::shared_ptr<const Object_tree> tree)
        : name_(std::move(name)), tree_(std::move(tree)) {}
    const std::string& name() const { return name_; }
    // Number of objects the scene makes, template copies included.
    size_t object_count() const;
    const Object_tree& tree() const { return *tree_; }

  private:
    std::string name_;
    std::shared_ptr<const Object_tree> tree_;
};

struct Scene_read {
    std::shared_ptr<const Scene_data> scene;  // null when there are errors
    std::vector<Load_error> errors;
    bool ok() const { return scene && errors.empty(); }
};

class Scene_loader {
  public:
    // Both must outlive the loader.
    Scene_loader(const Type_registry& registry, Asset_paths assets);
    ~Scene_loader();
    Scene_loader(const Scene_loader&) = delete;
    Scene_loader& operator=(const Scene_loader&) = delete;

    const Type_registry& registry() const { return *registry_; }
    const Asset_paths& assets() const { return assets_; }

    // Reads and checks scenes/<name>.json and the templates it uses. Touches no engine, so it
    // may run on a worker thread; `progress`, when given, hears 0..1 as the work advances.
    Scene_read read_scene(std::string_view name,
                          const std::function<void(float)>& progress = {}) const;
    // The same from JSON text (tests, tools); `file` names it in errors. The scene's name is its
    // "name" key, else `file`'s stem.
    Scene_read read_scene_text(std::string_view text, std::string file) const;
    // Reads and checks templates/<name>.json. The reference stays good while this loader lives;
    // on errors it is empty and `errors` says why.
    Template_ref read_template(std::string_view name, std::vector<Load_error>& errors) const;

    // Main thread: makes the scene's objects in a new loaded scene of `engine` (the active one
    // when it is the first), sets their fields, then wakes them (on_create, on_enable).
    Scene& build(Engine& engine, const Scene_data& scene, int build_index = -1) const;

  private:
    Scene_read read(std::string_view text_or_empty, std::string file, std::string name,
                    const std::function<void(float)>& progress, bool from_file) const;

    const Type_registry* registry_;
    Asset_paths assets_;
    // Templates read so far, kept while the loader lives; reads take turns on it.
    std::unique_ptr<Template_library> templates_;
};

}  // namespace platform
