#pragma once
// The live state of loaded scenes as JSON: objects, components and field values, with keys in a
// fixed order and floats printed so that they read back to the same value.

#include <string>

#include "platform/assets/json_file.h"

namespace platform {

class Engine;
class Scene_object;
class Type_registry;

// {"scenes": [{"name", "build_index", "active", "objects": [...]}]}, objects with their
// children nested, each {"name", "tag", "layer", "active", "position", "rotation" (local Euler
// degrees), "scale", "components": [{"type", "enabled", fields...}], "children"}.
Json dump_scenes(const Engine& engine, const Type_registry& registry);
// One object and its children, in the same form.
Json dump_object(const Scene_object& object, const Type_registry& registry);
// dump_scenes as text: indented by two spaces, lists of plain values on one line, ending in a
// newline.
std::string dump_scenes_text(const Engine& engine, const Type_registry& registry);
// Any JSON in that layout.
std::string dump_json_text(const Json& json);

// The shortest decimal that reads back as `f`, as a JSON number.
Json json_float(float f);

}  // namespace platform
