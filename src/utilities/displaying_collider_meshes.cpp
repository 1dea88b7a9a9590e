/*
 * Hides the listed renderers at start and tints them from the overlay before that.
 */
#include "utilities/displaying_collider_meshes.h"

void Displaying_collider_meshes::on_start() {
    // Set before the early return, so the overlay stays off even when Off_mesh_play is false.
    Play_bool = true;
    if (!Off_mesh_play) return;
    for (const auto& r : Renderer_mesh_array)
        if (r) r->set_enabled(false);
}

void Displaying_collider_meshes::on_debug_overlay(platform::Debug_draw&) {
    if (Play_bool) return;
    if (Renderer_mesh_array.empty() || !Renderer_mesh_array.front()) return;
    const platform::Renderer& first = *Renderer_mesh_array.front();
    // A changed Color_mesh fails this test, so the list is tinted again.
    if (first.enabled() && first.color() == Color_mesh) return;
    for (const auto& r : Renderer_mesh_array) {
        if (!r) continue;
        r->set_enabled(true);
        r->set_color(Color_mesh);
    }
}
