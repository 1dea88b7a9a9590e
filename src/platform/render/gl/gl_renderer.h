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
class Material;
struct Render_texture;

struct Render_stats {
    int cameras = 0;
    int meshes = 0;
    int particles = 0;
    int glyphs = 0;
    int ui_quads = 0;
    // Every draw call of the frame, shadow pass and UI included, and the triangles they drew.
    int draw_calls = 0;
    long long triangles = 0;

    void count_draw(long long drawn_triangles) {
        ++draw_calls;
        triangles += drawn_triangles;
    }
};

class Gl_renderer : public Subsystem {
  public:
    explicit Gl_renderer(Engine& engine);
    ~Gl_renderer() override;

    // After the debug overlay has collected its lines (it runs at -100).
    int order() const override { return 0; }
    void render() override;
    void component_destroyed(Component& c) override;
    // Drops the sprite textures, which are read again from the assets when next drawn.
    void release_unused() override;

    // Builds the renderer's programs and targets; false with the error when the context cannot
    // serve (then render() draws nothing).
    bool initialise(std::string& error);
    bool ready() const;
    // The context was lost and a new one is current: every texture, buffer, program and target
    // is made again (sprites, meshes and glyphs as they are next drawn). False with the error
    // when the new context cannot serve.
    bool context_recreated(std::string& error);

    // Draws the frame without running the frame (an editor's still view of a scene).
    void draw() { render(); }
    // While off, frames run without being drawn (a screenshot draws only the frame it keeps).
    // On at first.
    void set_drawing(bool on) { drawing_ = on; }
    // The last frame drawn, rows top first; empty before the first.
    Rgba_image read_frame() const;
    // Waits until everything asked of OpenGL so far has been drawn (for measurements).
    void finish() const;
    // Only clears the frame, the floor under what any drawn frame costs (for measurements).
    void clear_frame();
    // Copies the last frame to the window's framebuffer, scaled to `width` × `height` pixels.
    void present(int width, int height) const;

    // A full-screen copy of one of the renderer's frames into another through the material's
    // shader (found by name in the assets' shaders; its GLSL samples `main_texture` and may read
    // the material's colour as `main_color`). Without a material, or when its shader cannot be
    // found or built (logged once per shader), a plain copy. Post effects reach this through
    // blit() of post_render.h.
    void blit(const Render_texture& source, const Render_texture& destination,
              const Material* material);

    // What the last frame drew.
    const Render_stats& stats() const;
    Font_library& fonts();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool drawing_ = true;
};

}  // namespace platform
