#pragma once
// A loaded scene: its name, its build index and the objects it owns.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Scene_object;
class Engine;

class Scene {
public:
    // Out of line: a constructor destroys its members when it throws, and Scene_object is
    // incomplete here.
    Scene(Engine& engine, std::string name, int build_index);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    // Position in the build list, or -1 for a scene made in code.
    int build_index() const { return build_index_; }

    // Every object of the scene in creation order, children included; destroyed ones are gone
    // after the end of the frame.
    const std::vector<std::unique_ptr<Scene_object>>& objects() const { return objects_; }
    // The objects without a parent, in creation order.
    std::vector<Scene_object*> root_objects() const;

private:
    friend class Engine;
    Engine* engine_;
    std::string name_;
    int build_index_;
    std::vector<std::unique_ptr<Scene_object>> objects_;
};

}  // namespace platform
