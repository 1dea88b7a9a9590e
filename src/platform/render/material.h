#pragma once
// Materials: a name, the shader that draws with it (by name) and a main colour. A material
// asset is shared by every renderer given it; a renderer's own instance is a copy (renderer.h).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/vec.h"
#include "platform/scene/engine.h"

namespace platform {

class Material {
  public:
    // Shader used when none is named.
    static constexpr std::string_view k_default_shader = "Standard";

    explicit Material(std::string name = "Default-Material",
                      std::string shader_name = std::string(k_default_shader),
                      Color color = Color::white())
        : name_(std::move(name)), shader_name_(std::move(shader_name)), color_(color) {}

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    // Name of the shader under assets/shaders/ that draws this material ("Standard",
    // "Hidden/BlackWhiteShader"); the drawing part looks it up.
    const std::string& shader_name() const { return shader_name_; }
    void set_shader_name(std::string name) { shader_name_ = std::move(name); }
    // The main colour, alpha included.
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }

    // A new, unshared copy named "<name> (Instance)".
    std::shared_ptr<Material> make_instance() const;

  private:
    std::string name_;
    std::string shader_name_;
    Color color_;
};

// The named material assets of one engine, which scenes refer to by name.
class Material_library : public Subsystem {
  public:
    using Subsystem::Subsystem;

    // The asset of that name, made (white, default shader) on first use; never null.
    std::shared_ptr<Material> get(const std::string& name);
    // The asset of that name, or null when none was made.
    std::shared_ptr<Material> find(std::string_view name) const;
    // Makes or replaces the asset of that name; renderers given the old one keep it.
    std::shared_ptr<Material> add(const std::string& name, std::string shader_name, Color color);
    size_t size() const { return materials_.size(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
};

}  // namespace platform
