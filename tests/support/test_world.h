#pragma once
// A headless engine for tests: a temporary data folder, fixed frame steps, small scenes in code.

#include <memory>
#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "support/temp_dir.h"

namespace test_support {

class Test_world {
public:
    Test_world();
    ~Test_world();

    platform::Engine& engine() { return *engine_; }
    const std::filesystem::path& data_dir() const { return data_dir_.path(); }

    // A new active root object in the active scene.
    platform::SceneObject& object(std::string name = "Object") { return engine_->create_object(std::move(name)); }
    // An inactive object, so that fields can be set before its components wake.
    platform::SceneObject& inactive_object(std::string name = "Object") {
        auto& o = engine_->create_object(std::move(name));
        o.set_active(false);
        return o;
    }

    // Steps `n` frames of `frame_seconds` each.
    void step_frames(int n, float frame_seconds = k_frame);
    // Steps whole frames until `seconds` of unscaled time have passed.
    void step_seconds(float seconds, float frame_seconds = k_frame);

    static constexpr float k_frame = 1.0f / 60.0f;

private:
    Temp_dir data_dir_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace test_support
