/*
 * Builds the table of types the scene loader works from. register_game_types passes one registry
 * through each folder's function, and game_registry creates the shared instance, platform types
 * first and game types after.
 */
#include "game/game_types.h"

#include "game/look_picker.h"
#include "platform/ui/ui_text.h"
#include "widgets/change_visual_image_ui.h"

#include "characters/characters_types.h"
#include "characters/combat_types.h"
#include "core/core_types.h"
#include "course/course_types.h"
#include "course/moving_objects_types.h"
#include "hud/hud_types.h"
#include "launch/launch_types.h"
#include "localization/localization_types.h"
#include "scenes/scenes_types.h"
#include "settings/settings_types.h"
#include "time/time_types.h"
#include "utilities/render_utilities_types.h"
#include "utilities/utilities_types.h"
#include "widgets/widgets_types.h"

void register_game_types(platform::Type_registry& registry) {
    // One line per game folder, e.g. register_launch_types(registry).
    register_core_types(registry);
    register_hud_types(registry);
    register_launch_types(registry);
    register_characters_types(registry);
    register_combat_types(registry);
    register_course_types(registry);
    register_moving_objects_types(registry);
    register_time_types(registry);
    register_scenes_types(registry);
    register_utilities_types(registry);
    register_render_utilities_types(registry);
    register_widgets_types(registry);
    register_settings_types(registry);
    register_localization_types(registry);
    // The strings are the names the registry knows, separate from the C++ identifiers: renaming a
    // member alone leaves its registered name as it was.
    registry.add<Look_picker>("Look_picker")
        .field("Stepper", &Look_picker::Stepper)
        .field("Lock", &Look_picker::Lock)
        .field("Needed_text", &Look_picker::Needed_text)
        .field("Worn", &Look_picker::Worn)
        .field("Name_array", &Look_picker::Name_array);
}

const platform::Type_registry& game_registry() {
    // The lambda runs once, under the language's guard for local statics: a second thread arriving
    // meanwhile waits until both registrations are done. The static is only a reference, so no
    // destructor runs for the registry at exit.
    static const platform::Type_registry& registry = *[] {
        // Never destroyed: engines torn down late in static destruction may still read it.
        auto* r = new platform::Type_registry;
        platform::register_platform_types(*r);
        register_game_types(*r);
        return r;
    }();
    return registry;
}
