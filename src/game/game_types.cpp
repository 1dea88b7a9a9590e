#include "game/game_types.h"

void register_game_types(platform::Type_registry& registry) {
    // One line per game folder, e.g. register_launch_types(registry).
    (void)registry;
}

const platform::Type_registry& game_registry() {
    static const platform::Type_registry& registry = *[] {
        // Never destroyed: engines torn down late in static destruction may still read it.
        auto* r = new platform::Type_registry;
        platform::register_platform_types(*r);
        register_game_types(*r);
        return r;
    }();
    return registry;
}
