#pragma once
// The editor's debug overlay in the frame: in editor mode, once a frame in the drawing step,
// on_debug_overlay of every active and enabled component of the loaded scenes draws into one
// Debug_draw. Outside editor mode nothing is called and the recording stays empty.

#include "platform/render/debug_draw.h"
#include "platform/scene/engine.h"

namespace platform {

class Debug_overlay : public Subsystem {
  public:
    explicit Debug_overlay(Engine& engine) : Subsystem(engine) {}

    // Collects before the renderer (which keeps the default order) draws, so that the renderer
    // draws this frame's lines over the scene.
    int order() const override { return -100; }
    void render() override;

    // What the components drew in this frame's drawing step; valid until the next one.
    const Debug_draw& recorded() const { return draw_; }

  private:
    Debug_draw draw_;
};

// Makes editor mode bring the overlay into every engine (Engine::register_editor_subsystem).
// Registering the platform's types does it, and so does linking this file in.
void register_debug_overlay();

}  // namespace platform
