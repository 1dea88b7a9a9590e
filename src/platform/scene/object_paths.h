#pragma once
// Naming live objects by path, as references in scene files name them.

#include <string>
#include <string_view>

namespace platform {

class Scene;
class Scene_object;

// The path by which references name an object: the names from its scene root down,
// joined by '/' ("Canvas/Money_text").
std::string object_path(const Scene_object& object);
// The object at a path among a scene's live objects, or null (the first match at each level).
Scene_object* find_by_path(const Scene& scene, std::string_view path);

}  // namespace platform
