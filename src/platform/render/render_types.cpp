#include "platform/render/render_types.h"

#include <cmath>

#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace platform {
namespace {

void register_renderer(Type_registry& r) {
    std::vector<std::pair<std::string, int>> kinds{{"None", 0}};
    for (size_t i = 0; i < Mesh::primitive_names().size(); ++i)
        kinds.emplace_back(Mesh::primitive_names()[i], static_cast<int>(i + 1));
    r.add_enum<Primitive>(std::move(kinds), "Primitive");

    // A mesh that is not a primitive reads as None (and is not carried into copies).
    r.add<Renderer>("Renderer")
        .about("Draws a mesh with a material at its object's transform")
        .property(
            "mesh", [](const Renderer& x) { return Mesh::kind_of(x.mesh()); },
            [](Renderer& x, Primitive kind) { x.set_mesh(Mesh::primitive(kind)); },
            "the primitive shape drawn (a unit cube, sphere, ...), scaled by the object")
        // The shared asset by its name in the engine's Material_library; empty for none.
        .property(
            "material",
            [](const Renderer& x) {
                return x.shared_material() ? x.shared_material()->name() : std::string();
            },
            [](Renderer& x, const std::string& name) {
                x.set_shared_material(
                    name.empty() ? nullptr : x.engine().subsystem<Material_library>().get(name));
            },
            "the shared material by name; empty for none")
        // The colour as drawn; a colour other than the material's gives the renderer its own
        // instance. Registered after "material" so that it applies to the material given.
        .property(
            "color", [](const Renderer& x) { return x.color(); },
            [](Renderer& x, Color c) {
                if (c != x.color()) x.set_color(c);
            },
            "colour as drawn; other than the material's, the renderer gets its own copy");
}

void register_light(Type_registry& r) {
    r.add<Light>("Light")
        .about("A directional light (the sun)")
        .field("color", &Light::color, "the light's colour")
        .field("intensity", &Light::intensity, "multiplies the colour; 0 turns the light off")
        .field("shadow_strength", &Light::shadow_strength, "0 (no shadows) to 1 (full shadows)");
}

}  // namespace

void register_render_types(Type_registry& registry) {
    register_renderer(registry);
    register_light(registry);
}

}  // namespace platform
