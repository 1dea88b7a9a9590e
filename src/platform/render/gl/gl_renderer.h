#pragma once
// The window's renderer: in the frame's drawing step it draws every active camera of the loaded
// scenes in ascending depth (lit meshes with the main directional light and its shadow map,
// particles, the camera's and the world-space canvases, then the camera's post effects), then
// the screen-overlay canvases in sort order, and in editor mode the debug overlay's lines over
// everything. The frame is drawn off screen at the screen's size (Screen); the window shows it
// and screenshots read it.
//
// Needs a current OpenGL 3.3 core context (the window's) from initialise() to destruction.

#include <memory>
#include <string>

#include "platform/render/rgba_image.h"
#include "platform/scene/engine.h"

namespace platform {

class Font_library;

struct Render_stats {
    int cameras = 0;
    int meshes = 0;
    int particles = 0;
    int glyphs = 0;
    int ui_quads = 0;
};

class Gl_renderer : public Subsystem {
  public:
    explicit Gl_renderer(Engine& engine);
    ~Gl_renderer() override;

    // After the debug overlay has collected its lines (it runs at -100).
    int order() const override { return 0; }
    void render() override;
    void component_destroyed(Component& c) override;

    // Builds the renderer's programs and targets; false with the error when the context cannot
    // serve (then render() draws nothing).
    bool initialise(std::string& error);
    bool ready() const;

    // Draws the frame without running the frame (an editor's still view of a scene).
    void draw() { render(); }
    // The last frame drawn, rows top first; empty before the first.
    Rgba_image read_frame() const;
    // Copies the last frame to the window's framebuffer, scaled to `width` × `height` pixels.
    void present(int width, int height) const;

    // What the last frame drew.
    const Render_stats& stats() const;
    Font_library& fonts();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
