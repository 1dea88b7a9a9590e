#include "platform/platform_types.h"

#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/particles/particle_types.h"
#include "platform/physics/physics_registration.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "platform/video/video_types.h"

namespace platform {

// Objects' own keys (name, pose, activation) are not components and are handled by the scene
// loader directly.
void register_platform_types(Type_registry& registry) {
    register_render_types(registry);
    register_animation_types(registry);
    register_particle_types(registry);
    register_ui_types(registry);
    register_audio_types(registry);
    register_video_types(registry);
    register_navigation_types(registry);
    register_physics_types(registry);
    // Editor mode shows the overlay in every program that knows the platform's types.
    register_debug_overlay();
}

}  // namespace platform
