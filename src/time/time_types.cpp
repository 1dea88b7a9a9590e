/*
 * Gives the scene loader the names of the time behaviours, with their tunable fields and the
 * methods that scene events can call.
 */
#include "time/time_types.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/type_registry.h"
#include "time/finish_slow_beat.h"
#include "time/object_slow_motion.h"
#include "time/time_game_change.h"

void register_time_types(platform::Type_registry& registry) {
    // The factor is a protected member of the base, reachable here because Slow_motion_change
    // names this function as a friend; changing this function's name or signature breaks that
    // access.
    registry.add<Object_Slow_motion>("Object_Slow_motion")
        .field("Time_dilation_factor", &Slow_motion_change::Time_dilation_factor)
        .field("Body", &Object_Slow_motion::Body)
        .field("Rigidbody_factor", &Object_Slow_motion::Rigidbody_factor)
        .method("Time_dilation_active", &Slow_motion_change::Time_dilation_active);

    registry.add<Time_game_change>("Time_game_change")
        .method("Time_stop", &Time_game_change::Time_stop)
        .method("Time_slowdown", &Time_game_change::Time_slowdown)
        .method("Time_play", &Time_game_change::Time_play);

    // A Time_scale of 0 or less makes Play_beat return before it uses up its single run.
    registry.add<Finish_slow_beat>("Finish_slow_beat")
        .field("Time_scale", &Finish_slow_beat::Time_scale)
        .field("Beat_time", &Finish_slow_beat::Beat_time)
        .method("Play_beat", &Finish_slow_beat::Play_beat);
}
