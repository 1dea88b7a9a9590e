/*
 * Gives a test its own engine, settings store and analytics, installed as the current ones and put
 * back afterwards, so worlds can nest if they end in reverse order.
 */
#include "support/test_world.h"

#include <stdexcept>

namespace test_support {

Test_world::Test_world() {
    store_ = std::make_unique<platform::Settings_store>();
    if (!store_->open(store_path()))
        throw std::runtime_error("cannot open the test settings store");
    previous_store_ = platform::set_current_settings(store_.get());
    previous_analytics_ = platform::set_current_analytics(&analytics_);
    // Made last, so the engine starts with this world's store and analytics current.
    engine_ = std::make_unique<platform::Engine>();
}

Test_world::~Test_world() {
    // Goes first, so behaviours that shut down still find them.
    engine_.reset();
    platform::set_current_settings(previous_store_);
    platform::set_current_analytics(previous_analytics_);
}

platform::Settings_store& Test_world::reopen_store() {
    // Checked before the reset, after which `store_` is null.
    bool current = platform::settings_or_null() == store_.get();
    // Closes the old store before the same file is opened again.
    store_.reset();
    store_ = std::make_unique<platform::Settings_store>();
    if (!store_->open(store_path()))
        throw std::runtime_error("cannot reopen the test settings store");
    if (current) platform::set_current_settings(store_.get());
    return *store_;
}

void Test_world::step_frames(int n, float frame_seconds) {
    for (int i = 0; i < n; ++i) engine_->step_frame(frame_seconds);
}

void Test_world::step_seconds(float seconds, float frame_seconds) {
    engine_->step_seconds(seconds, frame_seconds);
}

}  // namespace test_support
