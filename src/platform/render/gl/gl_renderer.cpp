/*
 * Draws the engine's cameras into an offscreen colour target, which can then be read back or
 * copied to the window. For each camera, renderers are split into opaque and transparent, the
 * opaque ones cast into a shadow map, and what the view can show is sorted, batched by mesh and
 * drawn with instancing, followed by particles and canvases. Post effects then pass the picture
 * back and forth between two targets, with an index marking the one that holds the latest result.
 * The passes share OpenGL state, so each sets what it needs, and depth writes must be on again
 * before the next depth clear. Nothing is drawn until set-up has succeeded in a current context.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/assets/media_paths.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/gl/gl_builtin_shaders.h"
#include "platform/render/gl/gl_instances.h"
#include "platform/render/gl/gl_renderer_impl.h"
#include "platform/render/post_render.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/shader_library.h"
#include "platform/scene/engine_assets.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_text.h"
#include "platform/video/video_player.h"

namespace platform {
namespace {

// Ambient light from the sky above and the ground below.
constexpr Vec3 k_sky{0.42f, 0.45f, 0.52f};
constexpr Vec3 k_ground{0.22f, 0.20f, 0.18f};
// Fog thickens toward the camera's background colour with distance (per world unit).
constexpr float k_fog_density = 0.004f;

// The pale horizon of a camera's sky: its background colour washed toward white.
Vec3 sky_horizon(Color bg) {
    // Each channel moves part of its way to 1: a green of 0.6 becomes 0.6 + 0.4 * 0.5 = 0.8. Blue
    // moves slightly less, which leaves the haze a little warmer.
    return Vec3{bg.r + (1 - bg.r) * 0.5f, bg.g + (1 - bg.g) * 0.5f, bg.b + (1 - bg.b) * 0.45f};
}
// The shadow map covers a square of this half size around a point ahead of the camera.
constexpr float k_shadow_half_extent = 28;
// Length of the shadow box along the light. The light's viewpoint stands half of it, 60 units,
// from the focus, so casters count up to 60 units on either side.
constexpr float k_shadow_depth = 120;

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The small margin keeps an alpha that is 1 but for rounding, such as 0.9995, among the opaque
// meshes, which write depth and cast shadows.
bool is_transparent(const Renderer& r) {
    return r.color().a < 0.999f;
}

}  // namespace

// --- Targets -------------------------------------------------------------------------------

void Gl_target::resize(int w, int h) {
    // Called for every frame, so an unchanged size must cost nothing. Any other size makes new
    // objects, whose contents are undefined until the caller clears them, and leaves the new
    // framebuffer bound.
    if (framebuffer && w == width && h == height) return;
    release();
    width = w;
    height = h;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Colour is a texture because post effects sample it; depth is only tested against while
    // drawing, so a renderbuffer is enough.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
}

void Gl_target::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second release harmless and tell resize that it has to create the
    // objects again.
    framebuffer = color = depth = 0;
    width = height = 0;
}

// --- Set-up --------------------------------------------------------------------------------

Gl_renderer::Impl::Impl(Engine& e) : engine(e) {}

// Needs the context the objects were made in to be current. The programs are not listed here
// because each Gl_program has a destructor of its own.
Gl_renderer::Impl::~Impl() {
    if (!ready) return;
    for (auto& t : targets) t.release();
    glDeleteFramebuffers(1, &shadow_framebuffer);
    glDeleteTextures(1, &shadow_map);
    GLuint buffers[] = {particle_corners, particle_instances, stream_buffer,
                        line_buffer,      lit_instances,      shadow_instances};
    // The counts here and below must match the arrays above them; a buffer or vertex array added
    // to the renderer has to be added to both.
    glDeleteBuffers(6, buffers);
    GLuint arrays[] = {empty_vao, particle_vao, stream_vao, line_vao};
    glDeleteVertexArrays(4, arrays);
}

bool Gl_renderer::Impl::build(std::string& error) {
    namespace s = gl_shaders;
    // The chain stops at the first program that fails, so error describes that one and no OpenGL
    // object below is made.
    if (!lit.build("Standard", s::k_lit_vertex, s::k_lit_fragment, error) ||
        !shadow.build("Shadow", s::k_shadow_vertex, s::k_shadow_fragment, error) ||
        !particle.build("Particles", s::k_particle_vertex, s::k_particle_fragment, error) ||
        !ui.build("UI", s::k_ui_vertex, s::k_ui_fragment, error) ||
        !line.build("Lines", s::k_line_vertex, s::k_line_fragment, error) ||
        !copy.build("Copy", s::k_copy_vertex, s::k_copy_fragment, error) ||
        !sky.build("Sky", s::k_sky_vertex, s::k_sky_fragment, error))
        return false;

    glGenFramebuffers(1, &shadow_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glGenTextures(1, &shadow_map);
    glBindTexture(GL_TEXTURE_2D, shadow_map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, k_shadow_size, k_shadow_size, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, sampling returns the result of testing a reference depth against the
    // stored one instead of the depth itself. Together with the linear filter above, that lets the
    // hardware blend neighbouring results and soften shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map, 0);
    // glDrawBuffer is desktop only; glDrawBuffers is in both.
    const GLenum no_colour = GL_NONE;
    // This framebuffer has no colour attachment. Some OpenGL versions call it incomplete unless
    // drawing and reading of colour are both turned off, so this comes before the completeness
    // check.
    glDrawBuffers(1, &no_colour);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map's framebuffer is not complete on this OpenGL";
        return false;
    }

    glGenVertexArrays(1, &empty_vao);
    glGenBuffers(1, &lit_instances);
    glGenBuffers(1, &shadow_instances);

    // Particles: a unit quad of corners, and one instance (centre, size, colour) per particle.
    glGenVertexArrays(1, &particle_vao);
    // The vertex array records the attribute set-up that follows, including which buffer each
    // pointer reads, so drawing later needs no more than binding it.
    glBindVertexArray(particle_vao);
    // Two triangles given as six plain corners, since particles are drawn without an index buffer.
    // The corners span -0.5 to 0.5, so the quad has side 1 before a particle's size applies.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenBuffers(1, &particle_corners);
    glBindBuffer(GL_ARRAY_BUFFER, particle_corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particle_instances);
    glBindBuffer(GL_ARRAY_BUFFER, particle_instances);
    glEnableVertexAttribArray(1);
    // Eight floats per particle: attribute 1 takes position and size, attribute 2 the colour from
    // the fifth float on. draw_particles must write them in this order. The divisor of 1 advances
    // them once per particle instead of once per corner.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &stream_vao);
    glBindVertexArray(stream_vao);
    glGenBuffers(1, &stream_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, stream_buffer);
    // The offsets below rely on Ui_vertex holding three floats, then two, then four, without gaps.
    // A change to that struct has to be repeated here.
    const GLsizei ui_stride = sizeof(Ui_vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ui_stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<void*>(5 * sizeof(float)));

    glGenVertexArrays(1, &line_vao);
    glBindVertexArray(line_vao);
    glGenBuffers(1, &line_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, line_buffer);
    glEnableVertexAttribArray(0);
    // Seven floats per vertex, position then colour, as draw_lines writes them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // Unbound so that attribute calls made elsewhere cannot alter line_vao by accident.
    glBindVertexArray(0);

    // Meshes without a video frame bind this pixel, so the lit program's texture unit holds a
    // complete texture in every batch.
    const std::uint8_t white_pixel[] = {255, 255, 255, 255};
    white.create_rgba(1, 1, white_pixel);

    // OpenGL keeps an error until it is read, so this reports a failure from any call above, but
    // also one left over from before build was called.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// --- The frame -----------------------------------------------------------------------------

void Gl_renderer::Impl::frame() {
    // The counters describe one frame; everything drawn from here on adds to them.
    stats = {};
    // The assets folder is known once the scenes are configured, which may follow initialise().
    if (!sprites) sprites = std::make_unique<Gl_sprite_cache>(media_root(&engine));
    if (!fonts)
        fonts =
            std::make_unique<Font_library>(Font_library::default_search_path(media_root(&engine)));
    const Screen& screen = engine.subsystem<Screen>();
    // Both targets always share the screen's size, because post effects read one and write the
    // other. Starting again at index 0 keeps the frame independent of how many effects ran in the
    // last one.
    for (auto& t : targets) t.resize(screen.width(), screen.height());
    current = 0;
    glyphs.begin_frame();
    // Unused meshes are looked for on every 120th frame only. It happens before any batch is
    // built, as batches hold pointers into the mesh cache until they are drawn.
    if (++frames_drawn % 120 == 0) meshes.purge();

    glBindFramebuffer(GL_FRAMEBUFFER, target().framebuffer);
    glViewport(0, 0, target().width, target().height);
    // glClear obeys the scissor test and the depth mask, so both are reset first. The clear
    // matters even though each camera clears for itself: with no camera, the overlay canvases
    // still need an empty frame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Camera*> cameras = engine.find_all_active<Camera>();
    // Lower depth draws first. The stable sort keeps cameras of equal depth in the order the
    // engine lists them, so they do not swap places between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) {
        // The reference notices if the camera is destroyed while it is being drawn, in which case
        // its post effects are skipped.
        Ref<Camera> alive(camera);
        draw_camera(*camera);
        if (alive) post_effects(*camera);
        ++stats.cameras;
    }
    // Drawn after the last camera's post effects, which therefore leave the overlay untouched.
    draw_overlay_canvases();

    if (engine.editor_mode()) {
        if (Camera* main = Camera::main()) {
            Mat4 vp = Mat4::from(main->projection_matrix()) * Mat4::from(main->view_matrix());
            draw_lines(vp);
        }
    }
    glBindVertexArray(0);
}

// Shadows come first because they use another framebuffer; then the sky, the opaque meshes, the
// transparent ones, particles and canvases go over each other in the current target.
void Gl_renderer::Impl::draw_camera(Camera& camera) {
    const Mat4 view = Mat4::from(camera.view_matrix());
    const Mat4 projection = Mat4::from(camera.projection_matrix());
    const Mat4 view_projection = projection * view;
    const Vec3 eye = camera.transform().position();

    std::vector<Drawn> opaque, transparent;
    for (Renderer* r : engine.find_all_active<Renderer>()) {
        if (!r->visible()) continue;
        // The bounds are computed once per camera and serve the distance sort as well as both
        // culling tests. Squared distance is enough for ordering and spares a square root.
        const Bounds box = r->world_bounds();
        (is_transparent(*r) ? transparent : opaque)
            .push_back({r, box, (box.center - eye).sqr_length()});
    }

    const Light* light = Light::main();
    Vec3 travel =
        light ? light->direction() : Quat::euler(Light::k_default_rotation) * Vec3::forward();
    // A zero vector has no direction to normalise, so the light then shines straight down.
    if (travel.sqr_length() < 1e-8f) travel = {0, -1, 0};
    const Vec3 to_light = -travel.normalized();
    // Without a light in the scene, a default-constructed Light supplies the colour and shadow
    // strength, and the intensity is 1.
    const Color light_color = light ? light->color : Light().color;
    const float intensity = light ? std::max(0.0f, light->intensity) : 1.0f;
    const float shadow_strength =
        std::clamp(light ? light->shadow_strength : Light().shadow_strength, 0.0f, 1.0f);
    Mat4 light_view_projection;
    const bool shadows = shadow_strength > 0 && intensity > 0 && !opaque.empty();
    // The opaque list goes in before it is culled to the camera's view, because an object outside
    // the view can still throw its shadow into it. Culling first would make such shadows vanish.
    if (shadows) light_view_projection = shadow_pass(camera, to_light, opaque);

    // The shadow pass leaves its own framebuffer and viewport set, so both are put back before
    // anything is cleared or drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, target().framebuffer);
    glViewport(0, 0, target().width, target().height);
    const Color bg = camera.background_color;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera.sky) draw_sky(camera);
    // draw_sky turns the depth test off, so it is turned on only after the sky.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    // The world's axes are left-handed (x right, y up, z forward) and the view mirrors z, so a
    // face that winds counter-clockwise seen from its front winds clockwise on the screen.
    glFrontFace(GL_CW);

    // The program must be in use before its uniforms are set, since glUniform calls act on the
    // current program.
    lit.use();
    lit.set("u_view_projection", view_projection);
    lit.set("u_light_view_projection", light_view_projection);
    lit.set("u_to_light", to_light);
    lit.set("u_light_color", rgb(light_color) * intensity);
    lit.set("u_sky", k_sky);
    lit.set("u_ground", k_ground);
    // A strength of 0 stands for a skipped shadow pass, when the map still holds older depths and
    // the light's matrix is just the identity.
    lit.set("u_shadow_strength", shadows ? shadow_strength : 0.0f);
    lit.set("u_camera_position", eye);
    // With a sky, distant meshes fade to the horizon's colour instead of the plain background, so
    // that they merge with what is drawn behind them.
    lit.set("u_fog_color", camera.sky ? sky_horizon(bg) : rgb(bg));
    lit.set("u_fog_density", k_fog_density);
    lit.set("u_shadow_map", 1);
    lit.set("u_main_texture", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_map);
    // Unit 0 stays active because draw_batches binds each batch's texture to whichever unit is
    // active.
    glActiveTexture(GL_TEXTURE0);

    // Only what the view can show; opaque meshes near to far, so that the depth test spares
    // the shading of what is hidden, one draw for all the instances of a mesh (in the order of
    // its nearest); transparent ones far to near, over the opaque ones without hiding each other.
    const Gl_frustum frustum(view_projection);
    auto seen = [&](std::vector<Drawn>& all) {
        std::erase_if(all, [&](const Drawn& d) { return !frustum.may_see(d.box); });
    };
    seen(opaque);
    seen(transparent);
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Drawn& a, const Drawn& b) { return a.distance < b.distance; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Drawn& a, const Drawn& b) { return a.distance > b.distance; });
    // Opaque and transparent batches share one array and one upload, each batch knowing where its
    // range starts. Both lists must be complete before the upload.
    std::vector<Gl_instance> instances;
    std::vector<Gl_batch> opaque_batches = mesh_batches(opaque, true, true, instances);
    std::vector<Gl_batch> transparent_batches = mesh_batches(transparent, false, true, instances);
    upload_instances(lit_instances, instances);

    glDisable(GL_BLEND);
    draw_batches(opaque_batches, lit_instances, true);
    glEnable(GL_BLEND);
    // Colour blends by the source's alpha, while alpha gathers coverage: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1. Using the colour factors for alpha too would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    draw_batches(transparent_batches, lit_instances, true);

    draw_particles(camera, view_projection);
    draw_canvases(&camera, view_projection, false);
    draw_canvases(&camera, view_projection, true);
    // Depth writes go back on because the next depth clear would otherwise have no effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sorts the drawn objects into runs that share a mesh and texture, then appends their instances
// run by run, so each batch is one unbroken range. For meshes A, B, A, gathering gives A with
// first 0 and count 2, then B with first 2 and count 1. Without gathering there are three batches,
// which keeps the far-to-near order that blending needs.
std::vector<Gl_batch> Gl_renderer::Impl::mesh_batches(const std::vector<Drawn>& drawn, bool gather,
                                               bool textures, std::vector<Gl_instance>& instances) {
    struct Key {
        const Mesh* mesh;
        GLuint texture;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    std::vector<std::vector<const Renderer*>> runs;
    std::vector<Gl_batch> batches;
    for (const Drawn& d : drawn) {
        Key key{d.renderer->mesh().get(), 0};
        bool textured = false;
        // The shadow pass asks for no textures, so objects with one mesh but different videos
        // still share a draw there.
        if (textures)
            if (auto* player = d.renderer->object().get_component<Video_player>())
                if (const Gl_texture* video = video_texture(*player)) {
                    key.texture = video->id();
                    textured = true;
                }
        // Gathered: every instance of a key joins its first run; else only consecutive ones.
        size_t run = runs.size();
        // Gathered keys are unique, so at most one matches. If none does, run stays equal to
        // runs.size(), which marks a new run below.
        if (gather) {
            for (size_t k = 0; k < keys.size(); ++k)
                if (keys[k] == key) run = k;
        } else if (!keys.empty() && keys.back() == key) {
            run = keys.size() - 1;
        }
        if (run == runs.size()) {
            keys.push_back(key);
            runs.emplace_back();
            Gl_batch b;
            b.mesh = &meshes.get(d.renderer->mesh());
            b.texture = textured ? key.texture : white.id();
            b.textured = textured;
            batches.push_back(b);
        }
        runs[run].push_back(d.renderer);
    }
    for (size_t k = 0; k < runs.size(); ++k) {
        // Counted from the array's current size, so batches made by an earlier call keep their
        // ranges.
        batches[k].first = static_cast<int>(instances.size());
        batches[k].count = static_cast<int>(runs[k].size());
        for (const Renderer* r : runs[k]) instances.push_back(make_instance(*r));
    }
    return batches;
}

// Replaces the buffer's whole store instead of writing into it, so the driver can hand out fresh
// memory while draws of an earlier camera still read the old one.
void Gl_renderer::Impl::upload_instances(GLuint buffer, const std::vector<Gl_instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Gl_instance)),
                 instances.data(), GL_STREAM_DRAW);
}

// Expects the right program in use and the blend and depth state already set. The shadow pass
// shares this code but binds no texture and does not add to the mesh count, so an object is not
// counted again for its shadow.
void Gl_renderer::Impl::draw_batches(const std::vector<Gl_batch>& batches, GLuint buffer,
                                     bool lit_pass) {
    for (const Gl_batch& b : batches) {
        if (lit_pass) {
            lit.set("u_textured", b.textured ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glBindVertexArray(b.mesh->vao);
        // Repeated for every batch, since a mesh's vertex array may still point at another range
        // or at the other pass's buffer.
        bind_instances(buffer, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->index_count, GL_UNSIGNED_INT, nullptr,
                                b.count);
        if (lit_pass) stats.meshes += b.count;
        // Triangles over all instances: 36 indices drawn 10 times make 12 * 10 = 120. The product
        // is taken in 64 bits.
        stats.count_draw(static_cast<long long>(b.mesh->index_count / 3) * b.count);
    }
}

void Gl_renderer::Impl::draw_sky(const Camera& camera) {
    const Transform& t = camera.transform();
    // Half the view's height at distance 1. A field of view of 60 degrees gives tan 30 = 0.577,
    // and an aspect of 16:9 makes the half width about 1.026. With 0, the right and up vectors
    // vanish and only forward is left.
    const float half_height =
        camera.projection == Projection::perspective
            ? std::tan(camera.field_of_view * 0.5f * k_deg_to_rad)
            : 0.0f;  // orthographic: every pixel looks the same way
    const Color bg = camera.background_color;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky.use();
    sky.set("u_forward", t.forward());
    sky.set("u_right", t.right() * (half_height * camera.aspect()));
    sky.set("u_up", t.up() * half_height);
    sky.set("u_zenith", rgb(bg) * 0.7f);
    sky.set("u_horizon", sky_horizon(bg));
    sky.set("u_ground_haze", Vec3{bg.r * 0.55f + 0.12f, bg.g * 0.55f + 0.16f, bg.b * 0.4f + 0.08f});
    // No attribute is enabled in this vertex array, so the vertex shader makes its three vertices
    // without a buffer. One has to be bound all the same, as core OpenGL refuses to draw without
    // it.
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.count_draw(1);
    glDepthMask(GL_TRUE);
}

// Renders the opaque casters' depth as the light sees them and returns the matrix used, which the
// lit pass needs to look up the same map. It changes the framebuffer, viewport and program, which
// the caller must set again.
Mat4 Gl_renderer::Impl::shadow_pass(const Camera& camera, Vec3 to_light,
                                    const std::vector<Drawn>& opaque) {
    const Transform& ct = camera.transform();
    // The centre lies 28 * 0.8 = 22.4 units ahead of the camera, so most of the square covers what
    // is in front of it and little is spent behind.
    Vec3 focus = ct.position() + ct.forward() * (k_shadow_half_extent * 0.8f);
    // When the light is almost vertical, the world's up axis nearly parallels the view direction
    // and cannot define a screen up, so z takes its place.
    Vec3 up = std::fabs(to_light.y) > 0.95f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Mat4 view = Mat4::look_along(focus + to_light * (k_shadow_depth * 0.5f), -to_light, up);
    // Move the square in whole texels so that shadows stay still as the camera moves.
    Vec3 f = view.transform_point(focus);
    const float texel = 2 * k_shadow_half_extent / static_cast<float>(k_shadow_size);
    const float sx = std::round(f.x / texel) * texel - f.x;
    const float sy = std::round(f.y / texel) * texel - f.y;
    Mat4 projection =
        Mat4::ortho(-k_shadow_half_extent + sx, k_shadow_half_extent + sx,
                    -k_shadow_half_extent + sy, k_shadow_half_extent + sy, 0, k_shadow_depth);
    Mat4 light_view_projection = projection * view;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer);
    glViewport(0, 0, k_shadow_size, k_shadow_size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through limited precision. It is turned off at the end
    // because it would also shift the depths of later passes.
    glPolygonOffset(1.5f, 2.0f);
    shadow.use();
    shadow.set("u_light_view_projection", light_view_projection);
    // Only casters inside the shadow box: OpenGL clips everything else away.
    const Gl_frustum box(light_view_projection);
    std::vector<Drawn> casters;
    for (const Drawn& d : opaque)
        if (box.may_see(d.box)) casters.push_back(d);
    std::vector<Gl_instance> instances;
    // Depth alone does not depend on draw order, so casters are gathered freely to save draw
    // calls.
    const std::vector<Gl_batch> batches = mesh_batches(casters, true, false, instances);
    upload_instances(shadow_instances, instances);
    draw_batches(batches, shadow_instances, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    return light_view_projection;
}

// Puts the particles of all active effects into one instanced draw. It relies on the depth test
// draw_camera left on, so opaque meshes hide particles, while depth writes stay off so that
// particles do not cut into each other.
void Gl_renderer::Impl::draw_particles(const Camera& camera, const Mat4& view_projection) {
    std::vector<float> instances;
    for (Particle_effect* effect : engine.find_all_active<Particle_effect>())
        for (const Particle& p : effect->particles())
            instances.insert(instances.end(), {p.position.x, p.position.y, p.position.z, p.size,
                                               p.color.r, p.color.g, p.color.b, p.color.a});
    if (instances.empty()) return;
    // Eight floats each, as build laid them out: 800 floats are 100 particles.
    const GLsizei count = static_cast<GLsizei>(instances.size() / 8);
    glBindBuffer(GL_ARRAY_BUFFER, particle_instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
                 instances.data(), GL_STREAM_DRAW);
    particle.use();
    particle.set("u_view_projection", view_projection);
    // The camera's own right and up axes span the quads, which keeps them facing the view however
    // it turns.
    const Quat q = camera.transform().rotation();
    particle.set("u_camera_right", q * Vec3::right());
    particle.set("u_camera_up", q * Vec3::up());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(particle_vao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    stats.particles += count;
    stats.count_draw(2LL * count);
}

void Gl_renderer::Impl::draw_lines(const Mat4& view_projection) {
    const Debug_overlay* overlay = engine.find_subsystem<Debug_overlay>();
    // The overlay subsystem may be absent, and with nothing recorded no OpenGL state is touched.
    if (!overlay || overlay->recorded().lines().empty()) return;
    std::vector<float> vertices;
    for (const Debug_line& l : overlay->recorded().lines())
        for (Vec3 p : {l.from, l.to})
            vertices.insert(vertices.end(),
                            {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
    // Canvases and post effects run before this, so the target and viewport are set here and not
    // assumed.
    glBindFramebuffer(GL_FRAMEBUFFER, target().framebuffer);
    glViewport(0, 0, target().width, target().height);
    glBindBuffer(GL_ARRAY_BUFFER, line_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    line.use();
    line.set("u_view_projection", view_projection);
    // Without the depth test the lines show through the meshes in front of them.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(line_vao);
    // Two vertices of seven floats per line, so 3 lines make 42 floats and 6 vertices.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / 7));
    stats.count_draw(0);
    glDisable(GL_BLEND);
}

// Runs the camera's image effects in component order, each reading the target the last one wrote.
// With three effects the picture goes from 0 to 1, to 0 and to 1 again, and current ends at 1.
void Gl_renderer::Impl::post_effects(Camera& camera) {
    // Effects are gathered first: one may add or remove components while it runs.
    std::vector<Ref<Component>> effects;
    for (const auto& c : camera.object().components())
        if (c->handles(hook_render_image) && c->created() && c->is_active_and_enabled())
            effects.emplace_back(c.get());
    for (const Ref<Component>& effect : effects) {
        // Checked again at its turn, because an effect that ran earlier may have destroyed or
        // disabled this one.
        if (!effect || !effect->is_active_and_enabled()) continue;
        Gl_target& from = targets[current];
        Gl_target& to = targets[1 - current];
        // An effect that writes nothing leaves black, not the frame before the last.
        glBindFramebuffer(GL_FRAMEBUFFER, to.framebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The targets are handed over by their colour texture's name, which is how blit finds the
        // framebuffer to draw into.
        effect->on_render_image(Render_texture{nullptr, from.color, from.width, from.height},
                                Render_texture{nullptr, to.color, to.width, to.height});
        current = 1 - current;
    }
    // Later cameras draw over the result with their own depth.
    glBindFramebuffer(GL_FRAMEBUFFER, target().framebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Builds a material's program on first use and keeps it by name. A failed one is kept too, as an
// invalid program, so it is neither compiled nor logged again on later frames. The pointer
// returned stays good when more programs are added, since the map does not move its elements.
Gl_program* Gl_renderer::Impl::shader_program(const std::string& name) {
    auto it = shaders.find(name);
    if (it == shaders.end()) {
        Gl_program program;
        // The library logs a missing or broken file once, naming what it looked for.
        const Shader_result& found = engine.subsystem<Shader_library>().find(name);
        if (found) {
            std::string error;
            if (!program.build(name, found.shader->vertex_source, found.shader->fragment_source,
                               error))
                log_error(error + " (" + found.shader->file.string() +
                          "); frames pass through it unchanged");
        }
        it = shaders.emplace(name, std::move(program)).first;
    }
    // Null tells blit to fall back on the plain copy.
    return it->second.valid() ? &it->second : nullptr;
}

// Draws the source over the whole destination through the material's program, or copies it when
// there is no material or its program is not usable. Only this renderer's two targets are accepted
// as destinations.
void Gl_renderer::Impl::blit(const Render_texture& source, const Render_texture& destination,
                             const Material* material) {
    Gl_target* to = nullptr;
    for (Gl_target& t : targets)
        if (t.color == destination.gpu_texture) to = &t;
    // Sampling a texture while drawing into it has undefined results, so a destination equal to
    // its source is refused.
    if (!to || source.gpu_texture == destination.gpu_texture) {
        log_error("post effect: the destination is not a frame of this renderer; nothing drawn");
        return;
    }
    Gl_program* program = material ? shader_program(material->shader_name()) : nullptr;
    if (!program) program = &copy;
    glBindFramebuffer(GL_FRAMEBUFFER, to->framebuffer);
    glViewport(0, 0, to->width, to->height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    program->use();
    program->set("main_texture", 0);
    // Harmless for a program without this uniform: its location is then -1, which OpenGL ignores.
    if (material) program->set("main_color", material->color());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.gpu_texture);
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.count_draw(1);
    // Depth writes are needed again by the depth clear at the end of post_effects and by the next
    // camera.
    glDepthMask(GL_TRUE);
}

// Gives the player's current frame as a texture, or null while it has no pixels yet, in which case
// the mesh is drawn untextured.
const Gl_texture* Gl_renderer::Impl::video_texture(const Video_player& player) {
    if (player.frame_pixels().empty() || player.frame_width() <= 0) return nullptr;
    Video_texture& v = videos[&player];
    // Entries are keyed by address. An empty reference means a new entry or one whose player is
    // gone, and the serial of -1 keeps an old serial from passing for the new player's.
    if (!v.player) {
        v.player.reset(const_cast<Video_player*>(&player));
        v.serial = -1;
    }
    // Pixels are uploaded only when the player has moved on to another frame; further meshes and
    // cameras in the same frame reuse the texture.
    if (v.serial != player.frame_serial()) {
        v.texture.upload_rgba(player.frame_width(), player.frame_height(),
                              player.frame_pixels().data());
        v.serial = player.frame_serial();
    }
    return &v.texture;
}

// --- The subsystem -------------------------------------------------------------------------

Gl_renderer::Gl_renderer(Engine& engine)
    : Subsystem(engine), impl_(std::make_unique<Impl>(engine)) {}

// Defined here because destroying Impl through its pointer needs the full definition, which
// gl_renderer_impl.h supplies.
Gl_renderer::~Gl_renderer() = default;

bool Gl_renderer::initialise(std::string& error) {
    // When build fails, ready stays false and drawing, blitting, reading and presenting all turn
    // into no-ops, while error tells the caller why.
    impl_->ready = impl_->build(error);
    return impl_->ready;
}

bool Gl_renderer::context_recreated(std::string& error) {
    // The old objects' names belonged to the lost context. They are let go before anything is
    // made in the new one, where their deletes find nothing (and leave errors, cleared here).
    impl_.reset();
    // Each call clears one recorded error, hence the loop. One left behind would be found by the
    // check at the end of build and fail the new set-up.
    while (glGetError() != GL_NO_ERROR) {
    }
    // A new Impl starts with empty caches, so meshes, shaders and video frames are made again in
    // the new context as they are needed.
    impl_ = std::make_unique<Impl>(engine());
    return initialise(error);
}

bool Gl_renderer::ready() const {
    return impl_->ready;
}

void Gl_renderer::render() {
    if (impl_->ready && drawing_) impl_->frame();
}

// Drops textures and texts cached under the component's address, which another component may get
// later. The component must still be whole when this is called: once its derived part is
// destroyed, the casts no longer recognise it.
void Gl_renderer::component_destroyed(Component& c) {
    if (auto* player = dynamic_cast<const Video_player*>(&c)) impl_->videos.erase(player);
    if (auto* text = dynamic_cast<const Ui_text*>(&c)) impl_->texts.erase(text);
}

void Gl_renderer::release_unused() {
    // The next frame drawn makes a new, empty cache.
    impl_->sprites.reset();
}

// Copies the latest picture from the offscreen target, after any post effects, and gives an empty
// image when no target exists yet. Reading waits until the GPU has finished drawing.
Rgba_image Gl_renderer::read_frame() const {
    const Gl_target& t = impl_->targets[impl_->current];
    if (!impl_->ready || !t.framebuffer) return {};
    Rgba_image image(t.width, t.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    // RGBA rows are a multiple of 4 bytes long at any width, so this alignment adds no padding
    // between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    // OpenGL returns the bottom row first, while the image is wanted from the top.
    image.flip_rows();
    // The picture is opaque; what the alpha channel collected on the way is not part of it.
    for (Rgba8& p : image.pixels()) p.a = 255;
    return image;
}

void Gl_renderer::finish() const {
    if (impl_->ready) glFinish();
}

void Gl_renderer::clear_frame() {
    if (!impl_->ready) return;
    const Screen& screen = engine().subsystem<Screen>();
    Gl_target& t = impl_->targets[0];
    // Also creates the target when no frame has been drawn yet. The scissor test and depth mask
    // are then reset because glClear obeys both.
    t.resize(screen.width(), screen.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Copies the latest target to framebuffer 0, the window's. The picture is stretched to width by
// height with linear filtering, whatever its own proportions, and framebuffer 0 stays bound
// afterwards.
void Gl_renderer::present(int width, int height) const {
    const Gl_target& t = impl_->targets[impl_->current];
    if (!impl_->ready || !t.framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Gl_renderer::blit(const Render_texture& source, const Render_texture& destination,
                       const Material* material) {
    if (impl_->ready) impl_->blit(source, destination, material);
}

const Render_stats& Gl_renderer::stats() const {
    return impl_->stats;
}

Font_library& Gl_renderer::fonts() {
    // The same library frame would make, created by whichever comes first. The search path is
    // settled at that moment, so a call before the assets folder is known fixes the path
    // media_root gives then.
    if (!impl_->fonts)
        impl_->fonts = std::make_unique<Font_library>(
            Font_library::default_search_path(media_root(&engine())));
    return *impl_->fonts;
}

namespace {

// Post effects of the window's frames run here (see post_render.h).
[[maybe_unused]] const bool g_gpu_post_effects_set = [] {
    set_gpu_post_effects(
        {[](const Engine& engine) {
             const Gl_renderer* renderer = engine.find_subsystem<Gl_renderer>();
             return renderer && renderer->ready();
         },
         [](Engine& engine, const Render_texture& source, const Render_texture& destination,
            const Material* material) {
             Gl_renderer* renderer = engine.find_subsystem<Gl_renderer>();
             if (renderer) renderer->blit(source, destination, material);
             // True says that a renderer exists, not that it drew: one that is not ready ignores
             // the blit, which is what the first function is there to ask.
             return renderer != nullptr;
         }});
    return true;
}();

}  // namespace

}  // namespace platform
