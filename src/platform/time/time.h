#pragma once
// Game time of one engine: scaled and unscaled frame time, the fixed step and the time scale.

namespace platform {

struct Time {
    // Seconds of the current frame, multiplied by the time scale.
    float frame_time = 0;
    // Seconds of the current frame as measured (window) or given (headless).
    float unscaled_frame_time = 0;
    // Length of one physics step in seconds.
    float fixed_step = 0.02f;
    // Global game-time factor; 0 stops fixed steps, scaled waits and scaled frame time.
    float time_scale = 1;
    // Scaled seconds since the engine started; double so that long runs keep their precision.
    double time = 0;
    double unscaled_time = 0;
    // Frames stepped so far (the current frame's number while it runs).
    long long frame = 0;
    // Longest frame a window run may take, in seconds; longer frames are cut to this.
    float max_frame_time = 1.0f / 3.0f;
    // True while fixed_update hooks and the physics step run; frame_time reads fixed_step then.
    bool in_fixed_step = false;
};

}  // namespace platform
