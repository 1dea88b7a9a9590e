#pragma once
// Inside the window's renderer: its GPU state and the passes of one frame. Only the renderer's
// own files include this.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font_library.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_math.h"
#include "platform/render/gl/gl_instances.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/ui/text_layout.h"
#include "platform/scene/ref.h"

namespace platform {

class Camera;
class Canvas;
class Engine;
class Renderer;
class Rect_transform;
class Scene_object;
class Ui_image;
class Ui_text;
class Video_player;

// An off-screen picture with its depth buffer.
struct Gl_target {
    GLuint framebuffer = 0;
    GLuint color = 0;  // RGBA8 texture
    GLuint depth = 0;  // renderbuffer
    int width = 0;
    int height = 0;

    void resize(int w, int h);
    void release();
};

struct Ui_vertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// How a canvas is projected: overlay canvases are in screen pixels, the others through a camera.
struct Ui_space {
    Mat4 projection;
    const Camera* camera = nullptr;  // null: screen pixels
};

struct Gl_renderer::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    Engine& engine;
    bool ready = false;
    Render_stats stats;

    Gl_program lit, shadow, particle, ui, line, copy, sky;
    // Programs of the assets' shaders by name; an invalid one stands for a shader that failed.
    std::unordered_map<std::string, Gl_program> shaders;
    Gl_target targets[2];
    int current = 0;  // which target holds the frame
    GLuint shadow_framebuffer = 0, shadow_map = 0;
    static constexpr int k_shadow_size = 1024;
    GLuint empty_vao = 0;
    GLuint particle_vao = 0, particle_corners = 0, particle_instances = 0;
    GLuint stream_vao = 0, stream_buffer = 0;  // UI quads
    GLuint line_vao = 0, line_buffer = 0;
    GLuint lit_instances = 0, shadow_instances = 0;  // Gl_instance of this frame's passes
    Gl_texture white;
    Gl_mesh_cache meshes;
    std::unique_ptr<Gl_sprite_cache> sprites;
    Gl_glyph_atlas glyphs;
    std::unique_ptr<Font_library> fonts;
    long long frames_drawn = 0;

    struct Video_texture {
        Ref<Video_player> player;
        Gl_texture texture;
        long long serial = -1;
    };
    std::unordered_map<const Video_player*, Video_texture> videos;

    struct Cached_text {
        std::string text, font;
        float pixel_size = 0, width = 0;
        Text_alignment alignment = Text_alignment::left;
        Text_layout layout;
    };
    std::unordered_map<const Ui_text*, Cached_text> texts;

    // UI batch: vertices waiting for one draw with `batch_texture`.
    std::vector<Ui_vertex> batch;
    GLuint batch_texture = 0;
    bool batch_coverage = false;
    const Ui_space* active_space = nullptr;  // of the canvas being drawn

    bool build(std::string& error);
    void frame();
    Gl_target& target() { return targets[current]; }

    // --- Scene passes (gl_renderer.cpp) ---
    // A renderer to draw, its world bounds and its squared distance from the camera.
    struct Drawn {
        Renderer* renderer;
        Bounds box;
        float distance;
    };
    void draw_camera(Camera& camera);
    Mat4 shadow_pass(const Camera& camera, Vec3 to_light, const std::vector<Drawn>& opaque);
    // Instanced draws of `drawn` in its order, their instances appended to `instances`:
    // gathered, every instance of a mesh joins the first draw of it; else only neighbours do.
    // With `textures` a video player's frame is the texture of its object's mesh.
    std::vector<Gl_batch> mesh_batches(const std::vector<Drawn>& drawn, bool gather, bool textures,
                                       std::vector<Gl_instance>& instances);
    void upload_instances(GLuint buffer, const std::vector<Gl_instance>& instances);
    void draw_batches(const std::vector<Gl_batch>& batches, GLuint buffer, bool lit_pass);
    void draw_particles(const Camera& camera, const Mat4& view_projection);
    // The camera's sky over the whole target, behind everything (depth untouched).
    void draw_sky(const Camera& camera);
    void draw_lines(const Mat4& view_projection);
    void post_effects(Camera& camera);
    void blit(const Render_texture& source, const Render_texture& destination,
              const Material* material);
    // The program of an assets' shader, or null (logged once) when it cannot be had.
    Gl_program* shader_program(const std::string& name);
    const Gl_texture* video_texture(const Video_player& player);

    // --- UI (gl_ui_painter.cpp) ---
    void draw_canvases(const Camera* camera, const Mat4& view_projection, bool world_space);
    void draw_overlay_canvases();
    void draw_canvas_tree(Scene_object& object, const Ui_space& space);
    void draw_image(const Ui_image& image, const Ui_space& space);
    // Nine pieces: the corners at the sprite's own size, edges stretched along, middle both ways.
    void draw_sliced(const Ui_image& image, const Rect_transform& rect, const Gl_texture& sprite,
                     const Ui_space& space);
    void draw_text(const Ui_text& text, const Ui_space& space);
    void draw_video(const Video_player& player, const Rect_transform& rect, const Ui_space& space);
    void quad(const Rect_transform& rect, Vec2 local_min, Vec2 local_max, Vec2 uv_min, Vec2 uv_max,
              Color color, GLuint texture, bool coverage, const Ui_space& space);
    void add_vertices(const Ui_vertex* v, size_t count, GLuint texture, bool coverage);
    void flush(const Ui_space& space);
    // Pixels per local unit of the element's rectangle on the screen.
    float pixel_scale(const Rect_transform& rect, const Ui_space& space) const;
};

}  // namespace platform
