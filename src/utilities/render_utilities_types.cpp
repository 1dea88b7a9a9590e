/*
 * Adds two behaviour types to the registry handed in, so that scene files can name them. The
 * collider display exposes its four fields for scenes to set, while the black and white effect is
 * added with no fields.
 */
#include "utilities/render_utilities_types.h"

#include "platform/scene/type_registry.h"
#include "utilities/black_white_post_processing.h"
#include "utilities/displaying_collider_meshes.h"

// The registry stays the caller's; this adds entries to it and keeps no reference.
void register_render_utilities_types(platform::Type_registry& registry) {
    registry.add<Displaying_collider_meshes>("Displaying_collider_meshes")
        .about("Makes invisible collision shapes visible while a level is edited")
        .field("Renderer_mesh_array", &Displaying_collider_meshes::Renderer_mesh_array,
               "the renderers of the meshes that show the colliders")
        .field("Color_mesh", &Displaying_collider_meshes::Color_mesh,
               "the colour given to those meshes in the editor")
        .field("Off_mesh_play", &Displaying_collider_meshes::Off_mesh_play,
               "hide the meshes when the game starts")
        .field("Play_bool", &Displaying_collider_meshes::Play_bool, "the game is running");
    // Its material is made when it is created, not set by scenes.
    registry.add<BlackWhitePostProcessing>("BlackWhitePostProcessing")
        .about("A camera effect that draws the view in black and white");
}
