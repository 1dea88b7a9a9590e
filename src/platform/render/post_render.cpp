/*
 * Runs full-screen effects over camera frames in CPU images, and copies frames through materials.
 * Each render takes the active cameras by depth, starts from a handed-in frame or a background
 * fill, and passes it through the camera object's effects, each reading one image and writing
 * another. An effect can call blit on the two handles it gets. The result stays in the camera's
 * entry for output() until the next render. When a window renderer is ready, render() leaves all
 * this to it.
 */
#include "platform/render/post_render.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/screen.h"
#include "platform/render/shader_library.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Both functions start null, so every use tests them first.
Gpu_post_effects g_gpu;

// The CPU form of the material's shader, or null (logged once per shader).
Pixel_program program_for(const Material& material) {
    Engine* engine = Engine::current_or_null();
    const std::string& name = material.shader_name();
    // Without an engine there is no shader library to ask, so the program is looked up by shader
    // name alone.
    if (!engine) return cpu_program_of(name);
    const Shader_result& found = engine->subsystem<Shader_library>().find(name);
    if (found && found.shader->cpu_program) return found.shader->cpu_program;
    // One set per thread, so no lock is needed; insert() succeeds only for a name not yet warned
    // about on this thread.
    static thread_local std::unordered_set<std::string> warned;
    if (found && warned.insert(name).second)
        log_warning("shader '" + name +
                    "' has no CPU form: post effects with it copy the frame unchanged without a "
                    "window");
    return nullptr;
}

}  // namespace

void blit(const Render_texture& source, const Render_texture& destination,
          const Material* material) {
    // A GPU handle never reaches the CPU loop below; if only one side is a texture, nothing is
    // drawn.
    if (source.gpu_texture || destination.gpu_texture) {
        // Frames of the window's renderer are drawn through it, with the shader's GLSL.
        Engine* engine = Engine::current_or_null();
        if (engine && g_gpu.blit && source.gpu_texture && destination.gpu_texture)
            g_gpu.blit(*engine, source, destination, material);
        return;
    }
    if (!source.image || !destination.image) return;
    const Image& src = *source.image;
    Image& dst = *destination.image;
    if (dst.empty()) dst.reset(src.width(), src.height());
    Pixel_program program = material ? program_for(*material) : nullptr;
    const Color tint = material ? material->color() : Color::white();
    const bool same_size = src.width() == dst.width() && src.height() == dst.height();
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            // Sampling at pixel centres: for a destination 2 wide, columns 0 and 1 read u = 0.25
            // and 0.75.
            Color c =
                same_size
                    ? src.at(x, y)
                    : src.sample(
                          {(static_cast<float>(x) + 0.5f) / static_cast<float>(dst.width()),
                           (static_cast<float>(y) + 0.5f) / static_cast<float>(dst.height())});
            // Without a program the tint is not applied either.
            dst.at(x, y) = program ? program(c, tint) : c;
        }
}

void set_gpu_post_effects(Gpu_post_effects effects) {
    g_gpu = effects;
}

Post_render::Frame& Post_render::frame_of(const Camera& camera) {
    for (Frame& f : frames_)
        if (f.camera.get() == &camera) return f;
    // Adding an entry can move the vector's storage, so references from earlier frame_of calls
    // must not be used after this.
    Frame& f = frames_.emplace_back();
    f.camera.reset(const_cast<Camera*>(&camera));
    return f;
}

void Post_render::set_drawn_frame(const Camera& camera, Image frame) {
    Frame& f = frame_of(camera);
    f.drawn = std::move(frame);
    f.has_drawn = true;
}

const Image* Post_render::output(const Camera& camera) const {
    for (const Frame& f : frames_)
        if (f.camera.get() == &camera) return f.shown_valid ? &f.shown : nullptr;
    return nullptr;
}

void Post_render::component_destroyed(Component& c) {
    // Entries whose camera reference is already empty go too.
    std::erase_if(frames_, [&](const Frame& f) { return !f.camera || f.camera.get() == &c; });
}

void Post_render::render() {
    // In the window the renderer runs the effects on its own frames.
    if (g_gpu.ready && g_gpu.ready(engine())) return;
    // Cameras not drawn this time then give null from output() instead of an old frame.
    for (Frame& f : frames_) f.shown_valid = false;
    std::vector<Camera*> cameras = engine().find_all_active<Camera>();
    // Lower depth first; equal depths keep the order they were found in.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Screen& screen = engine().subsystem<Screen>();
    for (Camera* camera : cameras) {
        Frame& f = frame_of(*camera);
        Image current = f.has_drawn
                            ? std::move(f.drawn)
                            : Image(screen.width(), screen.height(), camera->background_color);
        f.has_drawn = false;
        // Moving from an image takes its pixels but leaves its width and height, so a fresh one
        // restores a consistent empty state.
        f.drawn = Image();
        // Effects are gathered first: one may add or remove components while it runs.
        std::vector<Ref<Component>> effects;
        for (const auto& c : camera->object().components())
            if (c->handles(hook_render_image) && c->created() && c->is_active_and_enabled())
                effects.emplace_back(c.get());
        Image next;
        for (const Ref<Component>& effect : effects) {
            // An earlier effect may have removed or disabled this one.
            if (!effect || !effect->is_active_and_enabled()) continue;
            // Cleared to black each time, so an effect that writes nothing passes on a black
            // frame.
            next.reset(current.width(), current.height());
            effect->on_render_image(Render_texture{&current}, Render_texture{&next});
            std::swap(current, next);
        }
        Frame& after = frame_of(*camera);  // effects may have made frames of other cameras
        after.shown = std::move(current);
        after.shown_valid = true;
    }
}

}  // namespace platform
