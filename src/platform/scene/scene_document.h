#pragma once
// A scene file as its author wrote it, changed the way the editor changes it: a value is
// replaced where it stands and objects are copied, removed or added as text, so that the saved
// file differs from the old one only where something was changed (a diff shows just that).
// Objects are named by their path as references name them ("Course/Coin_1").

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/json_spans.h"
#include "platform/math/vec.h"
#include "platform/os/atomic_save.h"  // save_text_file, with which the editor writes a document

namespace platform {

class Scene_document {
  public:
    // The name an object without "name" takes from its template (the template root's name).
    using Template_name = std::function<std::string(const std::string& template_name)>;

    // Nothing, with `error` set, when `text` is not a JSON scene object with an "objects" list.
    static std::optional<Scene_document> from_text(std::string text, std::string& error,
                                                   Template_name template_name = {});

    // Copies read the text again: the index points into the spans.
    Scene_document(const Scene_document& other);
    Scene_document& operator=(const Scene_document& other);
    Scene_document(Scene_document&& other)
        : Scene_document(static_cast<const Scene_document&>(other)) {}
    Scene_document& operator=(Scene_document&& other) {
        return *this = static_cast<const Scene_document&>(other);
    }

    const std::string& text() const { return text_; }
    // Takes another text (an undo, a file changed on disk); false with `error` set, and the old
    // text kept, when it is not a scene.
    bool set_text(std::string text, std::string& error);
    // Every object's path, parents before children, in file order.
    std::vector<std::string> object_paths() const;
    bool has_object(const std::string& path) const;

    // The object's `key` ("position", "rotation", "scale") as written; nothing when it is not
    // written (or not three numbers).
    std::optional<Vec3> vec3(const std::string& path, const std::string& key) const;
    // Writes `key` as [x, y, z] in place of the old value, or after the object's name when it
    // had none. False when there is no such object.
    bool set_vec3(const std::string& path, const std::string& key, Vec3 value);

    // Writes the object's `key` as the JSON text `value` (in place, or after its name).
    bool set_value(const std::string& path, const std::string& key, const std::string& value);
    // Writes `field` of the object's first component of `type` as the JSON text `value` (in
    // place, or after "type"); false when there is no such object or component.
    bool set_component_field(const std::string& path, const std::string& type,
                             const std::string& field, const std::string& value);
    // Adds the JSON text `item` at the end of the list `field` of that component.
    bool append_to_component_list(const std::string& path, const std::string& type,
                                  const std::string& field, const std::string& item);
    bool has_component(const std::string& path, const std::string& type) const {
        return component(path, type) != nullptr;
    }
    // The text of that field's value as written, or nothing.
    std::optional<std::string> component_field(const std::string& path, const std::string& type,
                                               const std::string& field) const;

    // Copies the object (with its children) right after itself under a new name free among its
    // siblings; the copy's path, or nothing when there is no such object.
    std::optional<std::string> duplicate(const std::string& path);
    // Removes the object with its children. False when there is no such object.
    bool remove(const std::string& path);
    // Adds a root object placing `template_name` at `position` after the last root object,
    // named after the template (with a number when the name is taken); its path.
    std::string add_template(const std::string& template_name, const std::string& base_name,
                             Vec3 position);

  private:
    struct Entry {
        std::string path;
        const Json_span* span = nullptr;
        const Json_span* parent_list = nullptr;  // the "objects" or "children" list holding it
        size_t index = 0;                        // its place there
    };
    Scene_document() = default;
    bool reparse(std::string& error);
    void index(const Json_span& list, const std::string& prefix);
    const Entry* find(const std::string& path) const;
    std::string name_of(const Json_span& object) const;
    std::string free_name(const Json_span& list, const std::string& base) const;
    void replace(size_t begin, size_t end, const std::string& with);
    const Json_span* component(const std::string& path, const std::string& type) const;
    void set_member(const Json_span& object, const std::string& key, const std::string& value,
                    const char* after_key);

    std::string text_;
    Json_span root_;
    std::vector<Entry> entries_;
    Template_name template_name_;
};

// A number as the editor writes it: the shortest text that reads back as the same float, "-0"
// as "0".
std::string format_scene_number(float value);

// Undo and redo over whole texts.
class Edit_history {
  public:
    explicit Edit_history(std::string first) : states_{std::move(first)} {}
    const std::string& current() const { return states_[at_]; }
    // A new state after the current one; what was undone past it is dropped.
    void push(std::string state);
    bool can_undo() const { return at_ > 0; }
    bool can_redo() const { return at_ + 1 < states_.size(); }
    const std::string& undo();
    const std::string& redo();
    // Forgets everything but `state` (a file reloaded from disk).
    void reset(std::string state);

  private:
    std::vector<std::string> states_;
    size_t at_ = 0;
};

}  // namespace platform
