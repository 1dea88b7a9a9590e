#include "support/test_world.h"

namespace test_support {

Test_world::Test_world() : engine_(std::make_unique<platform::Engine>()) {}

Test_world::~Test_world() { engine_.reset(); }

void Test_world::step_frames(int n, float frame_seconds) {
    for (int i = 0; i < n; ++i) engine_->step_frame(frame_seconds);
}

void Test_world::step_seconds(float seconds, float frame_seconds) {
    engine_->step_seconds(seconds, frame_seconds);
}

}  // namespace test_support
