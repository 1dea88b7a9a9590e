/*
 * Turns scene JSON into a checked tree and, as a separate step, that tree into live objects. Both
 * public scene reads end in read(), which gathers errors as it goes and hands out a scene only
 * when there are none. It shares one Template_library with read_template; each uses it under its
 * mutex, between begin_read and end_read. build() takes no lock and works from finished Scene_data
 * alone.
 */
#include "platform/scene/scene_loader.h"

#include "platform/assets/json_file.h"
#include "platform/scene/engine.h"
#include "platform/scene/file_compiler.h"
#include "platform/scene/object_tree.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/template_library.h"

// The loader's work is spread over the files it includes: file_compiler (JSON to a checked
// tree), template_library (templates read so far), object_tree (the tree and building live
// objects from it), name_hints and object_paths.

namespace platform {

Scene_loader::Scene_loader(const Type_registry& registry, Asset_paths assets)
    : registry_(&registry),
      assets_(std::move(assets)),
      templates_(std::make_unique<Template_library>(registry, assets_)) {}

// Defined here, where Template_library is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
Scene_loader::~Scene_loader() = default;

Scene_read Scene_loader::read_scene(std::string_view name,
                                    const std::function<void(float)>& progress) const {
    // Checked before the name becomes part of a path, so this error carries no file.
    if (!is_valid_asset_name(name)) {
        Scene_read out;
        out.errors.push_back(
            {{}, {}, {}, {}, "'" + std::string(name) + "' is not a valid scene name", {}});
        return out;
    }
    return read({}, assets_.scene_file(name).string(), std::string(name), progress, true);
}

Scene_read Scene_loader::read_scene_text(std::string_view text, std::string file) const {
    // The empty name lets the text's own "name" key decide; read() compares the two only when a
    // name was given.
    return read(text, std::move(file), {}, {}, false);
}

Scene_read Scene_loader::read(std::string_view text, std::string file, std::string name,
                              const std::function<void(float)>& progress, bool from_file) const {
    Scene_read out;
    auto fail = [&](std::string field, std::string message) {
        out.errors.push_back({file, {}, {}, std::move(field), std::move(message), {}});
    };
    std::string why;
    std::optional<Json> json = from_file ? read_json_file(file, why) : parse_json(text, why);
    if (!json) {
        fail({}, why);
        return out;
    }
    if (progress) progress(0.3f);
    if (!json->is_object()) {
        fail({}, "expected a scene object {\"name\": ..., \"objects\": [...]}, found " +
                     json_kind(*json));
        return out;
    }
    // From here to the compiler's end, problems are recorded without returning, so one read can
    // report several of them.
    for (auto& [key, value] : json->items())
        if (key != "name" && key != "objects")
            fail(key, "unknown scene key (a scene has \"name\" and \"objects\")");
    if (auto it = json->find("name"); it != json->end()) {
        if (!it->is_string()) {
            fail("name", "expected a text, found " + json_kind(*it));
        } else if (name.empty()) {
            name = it->get<std::string>();
        } else if (it->get<std::string>() != name) {
            fail("name", "the file calls the scene '" + it->get<std::string>() +
                             "', but it is loaded as '" + name + "'");
        }
    }
    // Reached with an empty name when the key is missing, empty or not a text: "scenes/Cave.json"
    // then gives "Cave".
    if (name.empty()) name = std::filesystem::path(file).stem().string();
    // Stays null when "objects" is missing, which is no error: the scene simply has no objects.
    const Json* objects = nullptr;
    if (auto it = json->find("objects"); it != json->end()) {
        if (it->is_array())
            objects = &*it;
        else
            fail("objects", "expected a list of objects, found " + json_kind(*it));
    }

    // Taken only after parsing, so that reads on other threads wait for the template work and not
    // for file access.
    std::lock_guard lock(templates_->mutex);
    templates_->begin_read();
    loading::File_compiler compiler(*templates_, out.errors, file, {});
    if (objects)
        for (size_t i = 0; i < objects->size(); ++i)
            compiler.add_node((*objects)[i], -1, "objects[" + std::to_string(i) + "]");
    compiler.finish();
    // The flag also covers errors found before compiling, such as an unknown key.
    templates_->end_read(!out.errors.empty());
    if (progress) progress(1.0f);
    if (!out.errors.empty()) return out;
    out.scene =
        std::make_shared<Scene_data>(name, std::make_shared<Object_tree>(std::move(compiler.tree)));
    return out;
}

Template_ref Scene_loader::read_template(std::string_view name,
                                         std::vector<Load_error>& errors) const {
    std::lock_guard lock(templates_->mutex);
    templates_->begin_read();
    // The caller's list may already hold errors, so only growth counts: with 2 on entry, a third
    // makes this read fail.
    const size_t before = errors.size();
    auto data = templates_->get(
        name, true, errors,
        [&](std::string m) {
            errors.push_back({assets_.template_file(name).string(), {}, {}, {}, std::move(m), {}});
        },
        {});
    templates_->end_read(errors.size() != before);
    if (!data || errors.size() != before) return {};
    return Template_ref(std::shared_ptr<const Template_source>(data));
}

Scene& Scene_loader::build(Engine& engine, const Scene_data& data, int build_index) const {
    Scene& scene = engine.create_scene(data.name(), build_index);
    loading::Built b = loading::build_tree(engine, scene, data.tree());
    // A separate pass after build_tree, so that hooks run once the whole tree has been built.
    for (Scene_object* o : b.objects) o->awaken();
    return scene;
}

}  // namespace platform
