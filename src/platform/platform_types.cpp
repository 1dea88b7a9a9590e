#include "platform/audio/audio_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_registration.h"
#include "platform/render/render_types.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"
#include "platform/video/video_types.h"

namespace platform {

// Each platform part registers its components here as it gains them, one line per part, e.g.
// register_physics_types(registry). Objects' own keys (name, pose, activation) are not
// components and are handled by the scene loader directly.
void register_platform_types(Type_registry& registry) {
    register_render_types(registry);
    register_ui_types(registry);
    register_audio_types(registry);
    register_video_types(registry);
    register_navigation_types(registry);
    register_physics_types(registry);
}

}  // namespace platform
