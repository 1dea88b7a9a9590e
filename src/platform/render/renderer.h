#pragma once
// Draws a mesh with a material at its object's transform. Drawn while enabled and its object
// is active in the hierarchy (the component's enabled flag is the visible flag).
//
//   shared_material(): the asset this renderer was given, possibly shared with others; changing
//                      it changes every renderer that draws it.
//   material():        this renderer's own instance, made on first use as a copy of the shared
//                      asset; changing it changes this renderer only.
// Once the own instance exists the renderer draws it; setting a shared material drops it.

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace platform {

class Renderer : public Component {
  public:
    Renderer() = default;
    explicit Renderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> shared = nullptr)
        : mesh_(std::move(mesh)), shared_(std::move(shared)) {}

    // The mesh drawn; null draws nothing.
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

    // The material asset as given; may be null (then drawn with a white default material).
    const std::shared_ptr<Material>& shared_material() const { return shared_; }
    // Gives this renderer a material asset and drops its own instance.
    void set_shared_material(std::shared_ptr<Material> m);

    // This renderer's own material, made on the first call (a copy of the shared asset, or a
    // white default when there is none). Lives as long as the renderer or until the next
    // set_shared_material.
    Material& material();
    // True once material() has made the own instance.
    bool has_own_material() const { return own_ != nullptr; }
    // What drawing uses: the own instance, else the shared asset, else null.
    const Material* drawn_material() const { return own_ ? own_.get() : shared_.get(); }

    // Main colour as drawn (white without a material); reading it copies nothing.
    Color color() const;
    // Sets the main colour of this renderer only (through its own instance).
    void set_color(Color c) { material().set_color(c); }

    // Enabled and active, with a mesh: it would be drawn this frame.
    bool visible() const { return is_active_and_enabled() && mesh_ != nullptr; }
    // The mesh's bounds carried into world space (position, rotation, scale); a zero-size box
    // at the object's position when there is no mesh.
    Bounds world_bounds() const;

  private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> own_;
};

}  // namespace platform
