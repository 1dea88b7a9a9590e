#pragma once
// A reference to a template (a reusable object tree read from assets/templates/), as a field of
// a component holds it and Engine::instantiate takes it.

#include <memory>
#include <string>

namespace platform {

class Engine;
class Scene;
class Scene_object;

// A template that has been read and checked: it makes fresh copies of its object tree.
class Template_source {
  public:
    virtual ~Template_source() = default;
    virtual const std::string& name() const = 0;
    // Makes the template's objects in `scene` with their fields set but not yet awake (the
    // caller places and wakes them); returns the root.
    virtual Scene_object* build(Engine& engine, Scene& scene) const = 0;
};

// Empty when never set, and reads empty once the library that read the template is gone
// (the scene manager keeps its templates while it lives).
class Template_ref {
  public:
    Template_ref() = default;
    Template_ref(std::shared_ptr<const Template_source> source)
        : name_(source ? source->name() : std::string()), source_(source) {}

    // The template, or null; the pointer is for this call only.
    std::shared_ptr<const Template_source> source() const { return source_.lock(); }
    explicit operator bool() const { return !source_.expired(); }
    // The template's name as it was set (kept for messages even once the template is gone).
    const std::string& name() const { return name_; }

    bool operator==(const Template_ref& o) const { return source() == o.source(); }

  private:
    std::string name_;
    std::weak_ptr<const Template_source> source_;
};

}  // namespace platform
