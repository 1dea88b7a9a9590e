#include "time/time_types.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/type_registry.h"
#include "time/finish_slow_beat.h"
#include "time/object_slow_motion.h"
#include "time/time_game_change.h"

void register_time_types(platform::Type_registry& registry) {
    registry.add<Object_Slow_motion>("Object_Slow_motion")
        .about("Slows one rigid body while time dilation is on")
        .field("Time_dilation_factor", &Slow_motion_change::Time_dilation_factor,
               "time factor while slowed, 0 to 1; replaced by the game state's factor at the start")
        .field("Body", &Object_Slow_motion::Body, "the body to slow")
        .field("Rigidbody_factor", &Object_Slow_motion::Rigidbody_factor,
               "drag strength during the slow-down")
        .method("Time_dilation_active", &Slow_motion_change::Time_dilation_active);

    registry.add<Time_game_change>("Time_game_change")
        .about("Buttons' and events' access to the global time scale")
        .method("Time_stop", &Time_game_change::Time_stop)
        .method("Time_slowdown", &Time_game_change::Time_slowdown)
        .method("Time_play", &Time_game_change::Time_play);

    registry.add<Finish_slow_beat>("Finish_slow_beat")
        .about("A short slow-down of the whole game when the figure crosses the finish")
        .field("Time_scale", &Finish_slow_beat::Time_scale,
               "the time scale during the beat, above 0")
        .field("Beat_time", &Finish_slow_beat::Beat_time,
               "length of the beat in seconds of real (unscaled) time")
        .method("Play_beat", &Finish_slow_beat::Play_beat);
}
