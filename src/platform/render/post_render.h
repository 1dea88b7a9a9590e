#pragma once
// Post effects: after a camera has drawn its frame, the components on the camera's object that
// override on_render_image pass it on, one after the other, to what the camera shows.
//
// Without a window the frame is a CPU image of the screen's size, filled with the camera's
// background colour (nothing rasterises the scene there) unless a frame was handed in with
// set_drawn_frame. Effects then run their CPU forms, so that a test or a tool can read the
// pixels. This part takes part in the frame once it has been made (engine.subsystem<Post_render>())
// by whatever wants the frames; a headless run that nobody looks at spends nothing on it.

#include <vector>

#include "platform/render/image.h"
#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/ref.h"

namespace platform {

class Camera;
class Material;

// A full-screen copy of `source` into `destination` through `material`: every output pixel is
// the material's shader applied to the source pixel under it (the source is stretched when the
// sizes differ; an empty destination takes the source's size). Without a material, a plain copy.
// A shader that cannot be found or has no CPU form also gives a plain copy, logged once per
// shader. Does nothing when either handle is empty. Frames of the window's renderer (GPU
// textures) go through the shader's GLSL there (Gl_renderer::blit).
void blit(const Render_texture& source, const Render_texture& destination,
          const Material* material = nullptr);

// How the window's renderer (render/gl, a room above this one) runs post effects on its own
// frames. It hands its functions in once, when its file is linked into the program; without
// them no frame is a GPU frame.
struct Gpu_post_effects {
    // True when the engine has a window renderer that draws (and runs the effects itself).
    bool (*ready)(const Engine& engine) = nullptr;
    // The GPU form of blit(), through the engine's window renderer; false without one.
    bool (*blit)(Engine& engine, const Render_texture& source, const Render_texture& destination,
                 const Material* material) = nullptr;
};
void set_gpu_post_effects(Gpu_post_effects effects);

class Post_render : public Subsystem {
  public:
    using Subsystem::Subsystem;

    // After drawing (the renderer keeps the default order).
    int order() const override { return 100; }
    void render() override;
    void component_destroyed(Component& c) override;

    // The frame `camera` draws at the next render, in place of its background colour; used once.
    void set_drawn_frame(const Camera& camera, Image frame);
    // What the camera showed at the last render, after its effects; null when it was not drawn
    // then (inactive, or made since). Valid until the next render.
    const Image* output(const Camera& camera) const;

  private:
    struct Frame {
        Ref<Camera> camera;
        Image drawn;
        bool has_drawn = false;
        Image shown;
        bool shown_valid = false;
    };
    Frame& frame_of(const Camera& camera);

    std::vector<Frame> frames_;
};

}  // namespace platform
