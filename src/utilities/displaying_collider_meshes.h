#pragma once
// Makes invisible collision shapes visible while a level is edited: the renderers of the meshes
// that stand for an object's colliders are shown in one colour in the editor's debug overlay,
// and hidden when the game runs.

#include <vector>

#include "platform/math/vec.h"
#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"

class Displaying_collider_meshes : public platform::Behaviour {
  public:
    // Absent entries are skipped; an absent first entry stops the overlay from preparing any.
    std::vector<platform::Ref<platform::Renderer>> Renderer_mesh_array;
    // Half-transparent red.
    platform::Color Color_mesh{0.8f, 0, 0, 0.5f};
    // Hide the meshes when the game starts.
    bool Off_mesh_play = true;
    // Set when the behaviour starts: the game is running and the overlay leaves the meshes be.
    bool Play_bool = false;

    void on_start() override;
    // While editing: enables and tints every renderer unless the first is already prepared
    // (enabled and of Color_mesh).
    void on_debug_overlay(platform::Debug_draw&) override;
};
