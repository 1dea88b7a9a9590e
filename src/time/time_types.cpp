#include "time/time_types.h"

#include "platform/scene/type_registry.h"
#include "time/time_game_change.h"

void register_time_types(platform::Type_registry& registry) {
    registry.add<Time_game_change>("Time_game_change")
        .method("Time_stop", &Time_game_change::Time_stop)
        .method("Time_slowdown", &Time_game_change::Time_slowdown)
        .method("Time_play", &Time_game_change::Time_play);
}
