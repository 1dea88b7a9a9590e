#pragma once
// The editor's inspector and outliner, as lines of its panel.
//
// Inspector: every registered field of the selected object's components, one line each, with a
// cursor on one field. A step changes the field under the cursor (a number by a step, a bool
// switched, an enumeration to its next name); typed text replaces a number or a text. The new
// value is handed back as JSON text for the scene document, so that the save writes just it.
//
// Outliner: the scene file's objects as a tree (renderers or not), children under a collapsible
// parent; the cursor is the selection.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_overlay.h"

namespace platform {

class Component;
class Scene_object;
class Scene_document;
class Type_registry;
struct Field_info;

// One field's change: write `value` (JSON text) to `field` of the object's `component`.
struct Field_edit {
    std::string component, field, value;
};

class Inspector {
  public:
    // The lines for `object` (may be null), the cursor's line marked.
    std::vector<Overlay_line> lines(const Type_registry& registry, const Scene_object* object,
                                    size_t max_lines) const;
    // Moves the cursor by `by` fields (wrapping).
    void move(const Type_registry& registry, const Scene_object& object, int by);
    // The field under the cursor stepped by `direction` (+1 or -1), or nothing (a reference, a
    // list: set them in the file or by picking).
    std::optional<Field_edit> step(const Type_registry& registry, const Scene_object& object,
                                   int direction) const;
    // Typing: text that will replace the field's value.
    bool typing() const { return typed_.has_value(); }
    void start_typing() { typed_ = std::string(); }
    void type(const std::string& characters);
    void erase();
    void cancel() { typed_.reset(); }
    // The typed text as the field's new value (a number or a quoted text), or nothing when it
    // does not fit the field.
    std::optional<Field_edit> finish(const Type_registry& registry, const Scene_object& object);
    // A new selection starts at its first field.
    void reset() {
        cursor_ = 0;
        typed_.reset();
    }

  private:
    struct Slot {
        const Component* component;
        const Field_info* field;
        std::string type_name;
    };
    static std::vector<Slot> slots(const Type_registry& registry, const Scene_object& object);

    size_t cursor_ = 0;
    std::optional<std::string> typed_;
};

class Outliner {
  public:
    // The lines of the tree of `paths` (parents before children), the selection marked.
    std::vector<Overlay_line> lines(const std::vector<std::string>& paths,
                                    const std::string& selection, size_t max_lines) const;
    // The path `by` visible rows away from `selection` (the first row when nothing is
    // selected), or `selection` itself at an end.
    std::string neighbour(const std::vector<std::string>& paths, const std::string& selection,
                          int by) const;
    // Folds or unfolds the children of `path`.
    void fold(const std::string& path, bool folded);
    bool folded(const std::string& path) const { return folded_.count(path) > 0; }

  private:
    std::vector<std::string> visible(const std::vector<std::string>& paths) const;
    std::set<std::string> folded_;
};

}  // namespace platform
