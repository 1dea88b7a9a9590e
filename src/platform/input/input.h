#pragma once
// Keyboard, mouse and touch input of one engine, read at the start of every frame (step 1).
// Events come from the window (queue) or from a script (headless runs); both are applied in the
// frame they belong to, in order, so a press and a release in one frame are both seen.

#include <bitset>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/input/input_script.h"
#include "platform/input/key_code.h"
#include "platform/scene/engine.h"

namespace platform {

// One change of a pointer in this frame, in the order it happened (what the UI dispatches).
struct Pointer_step {
    enum class Phase { down, move, up };
    Phase phase = Phase::move;
    int pointer_id = k_mouse_pointer_id;
    Pointer_button button = Pointer_button::left;
    Vec2 position;
    // Movement since this pointer's previous step.
    Vec2 delta;
};

// A finger on the screen.
struct Touch {
    enum class Phase { began, moved, stationary, ended };
    int id = 0;
    Vec2 position;
    // Movement in this frame.
    Vec2 delta;
    Phase phase = Phase::began;
};

class Input : public Subsystem {
public:
    explicit Input(Engine& engine) : Subsystem(engine) {}

    // Before the UI, which dispatches the pointer steps read here.
    int order() const override { return -100; }
    void begin_frame() override;

    // --- Feeding ------------------------------------------------------------------------
    // An event for the next frame (the window's path).
    void queue(Input_event event) { queued_.push_back(std::move(event)); }
    // Replaces the script; its entries are applied at their frames (entries whose frame has
    // already passed are applied at the next frame).
    void set_script(Input_script script);
    // Finds the screen point (pixels) of a named object for tap events; set by the UI.
    using Object_locator = std::function<std::optional<Vec2>(std::string_view name)>;
    void set_object_locator(Object_locator locator) { locator_ = std::move(locator); }
    // Hears every event as it is applied, with the frame it is applied in, from the queue and
    // the script alike (a tap as its press and release); what it hears, replayed as a script,
    // gives the same input. Empty stops recording.
    using Recorder = std::function<void(long long frame, const Input_event& event)>;
    void set_recorder(Recorder recorder) { recorder_ = std::move(recorder); }

    // --- Keys and buttons (mouse buttons are the key codes Mouse0..Mouse6) --------------
    // Held now.
    bool get_key(Key_code key) const { return held_.test(index(key)); }
    // Went down in this frame.
    bool get_key_down(Key_code key) const { return down_.test(index(key)); }
    // Went up in this frame.
    bool get_key_up(Key_code key) const { return up_.test(index(key)); }
    bool any_key() const { return held_.any(); }
    bool any_key_down() const { return down_.any(); }
    // Mouse button 0 (primary), 1 (secondary), 2 (middle); false outside 0..6.
    bool get_mouse_button(int button) const;
    bool get_mouse_button_down(int button) const;
    bool get_mouse_button_up(int button) const;

    // --- Pointers -----------------------------------------------------------------------
    // Last known mouse position in pixels.
    Vec2 mouse_position() const { return mouse_position_; }
    // Mouse movement in this frame, in pixels.
    Vec2 mouse_delta() const { return mouse_delta_; }
    // Named axes: "Mouse X" and "Mouse Y" are this frame's mouse movement in pixels times
    // k_mouse_axis_per_pixel. Unknown names read 0 and are logged once each.
    float get_axis(std::string_view name) const;
    static constexpr float k_mouse_axis_per_pixel = 0.1f;

    // Fingers on the screen this frame, including those lifted in it (phase ended).
    const std::vector<Touch>& touches() const { return touches_; }
    size_t touch_count() const { return touches_.size(); }

    // This frame's pointer changes in order; valid until the next frame.
    const std::vector<Pointer_step>& pointer_steps() const { return steps_; }

private:
    static size_t index(Key_code key) {
        int v = static_cast<int>(key);
        return v >= 0 && v < k_keys ? static_cast<size_t>(v) : 0;
    }
    void apply(const Input_event& e);
    void press_key(Key_code key);
    void release_key(Key_code key);
    void pointer(const Input_event& e);

    static constexpr int k_keys = 512;
    std::bitset<k_keys> held_, down_, up_;
    std::vector<Input_event> queued_;
    Input_script script_;
    size_t script_next_ = 0;
    std::vector<Input_script::Entry> deferred_;  // releases of taps, for a later frame
    Object_locator locator_;
    Recorder recorder_;
    Vec2 mouse_position_;
    Vec2 mouse_delta_;
    std::vector<Touch> touches_;
    std::vector<Pointer_step> steps_;
    mutable std::unordered_set<std::string> unknown_axes_;
};

}  // namespace platform
