#pragma once
// A headless engine for tests: a temporary data folder, fixed frame steps, small scenes in code.
// It owns a settings store on disk in its data folder and a recording analytics sink, both the
// current ones of the thread while it lives (the previous ones come back when it ends).

#include <memory>
#include <string>

#include "platform/app/analytics.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

namespace test_support {

class Test_world {
public:
    Test_world();
    ~Test_world();
    Test_world(const Test_world&) = delete;
    Test_world& operator=(const Test_world&) = delete;

    platform::Engine& engine() { return *engine_; }
    const std::filesystem::path& data_dir() const { return data_dir_.path(); }

    // The store of settings.sqlite in the data folder; it lives until reopen_store() or the end.
    platform::Settings_store& store() { return *store_; }
    std::filesystem::path store_path() const { return data_dir_.path() / "settings.sqlite"; }
    // Drops the store without saving and opens the file again, as a restart of the game would.
    platform::Settings_store& reopen_store();
    // The analytics events sent while the world lives, in order.
    platform::Recording_analytics& analytics() { return analytics_; }
    const std::vector<platform::Recording_analytics::Event>& analytics_events() const {
        return analytics_.events();
    }

    // A new active root object in the active scene.
    platform::Scene_object& object(std::string name = "Object") {
        return engine_->create_object(std::move(name));
    }
    // An inactive object, so that fields can be set before its components wake.
    platform::Scene_object& inactive_object(std::string name = "Object") {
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
    std::unique_ptr<platform::Settings_store> store_;
    platform::Recording_analytics analytics_;
    platform::Settings_store* previous_store_ = nullptr;
    platform::Analytics* previous_analytics_ = nullptr;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace test_support
