#pragma once
// The UI of one engine: keeps the canvases fitted to the screen and dispatches pointer input to
// the UI at the start of every frame (step 1, after the input is read).
//
// A pointer hits the topmost raycast target under it (later root canvases in sort order above
// earlier ones; within a canvas, later in the hierarchy above earlier). Each event goes to the
// nearest object, from the one hit up through its parents, that has an enabled component
// handling it, and there to every such component:
//   down  to the down handler (the click handler stands in when there is none);
//   drag  to the drag handler found at the press, at every move while pressed;
//   up    to the object that got the press;
//   click to the click handler found at the press, when the release is over that same handler;
//   enter/exit to every object of the chain under the pointer that the pointer entered or left
//         (the mouse as it moves; a touch enters at its press and exits at its release).

#include <optional>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/engine.h"
#include "platform/scene/ref.h"
#include "platform/input/pointer_event.h"

namespace platform {

class Canvas;
class Graphic;
class Input;
struct Pointer_step;

class Ui_system : public Subsystem {
public:
    explicit Ui_system(Engine& engine);
    ~Ui_system() override;

    int order() const override { return -90; }
    void begin_frame() override;

    // Called by a canvas when it is created.
    void add_canvas(Canvas& canvas);
    // Live root canvases in drawing order (bottom first).
    std::vector<Canvas*> root_canvases() const;

    // The topmost raycast target under a screen point (pixels), or null. Valid for this call.
    Graphic* raycast(Vec2 screen) const;
    // The screen point (pixels) of the centre of an active object's rectangle, or nothing.
    std::optional<Vec2> screen_center_of(const Scene_object& object) const;

private:
    struct Press {
        int pointer_id;
        Pointer_button button;
        Ref<Scene_object> press, click, drag;
        Vec2 press_position;
    };
    struct Hover {
        int pointer_id;
        std::vector<Ref<Scene_object>> chain;  // the object hit and its parents
    };

    void dispatch(const Pointer_step& step);
    void hover(int pointer_id, Scene_object* hit, const Pointer_event& e);
    Hover& hover_of(int pointer_id);

    Input* input_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Press> presses_;
    std::vector<Hover> hovers_;
    bool mouse_seen_ = false;
};

}  // namespace platform
