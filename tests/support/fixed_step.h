#pragma once

namespace test_support {

// The step, in seconds, that tests advance physics by: one frame of the fixed timestep.
inline constexpr float k_step = 0.02f;

}  // namespace test_support
