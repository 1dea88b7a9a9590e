// The UI part of the window's renderer: canvases, images, texts and video frames in rectangles.

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer_impl.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/video/video_player.h"

namespace platform {
namespace {

// Each axis has its own fraction, so a point of the unit square maps into a rectangle: t = (0.5,
// 0.5) gives the centre, (1, 0) the corner at b.x and a.y.
Vec2 lerp2(Vec2 a, Vec2 b, Vec2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

// Takes the root canvases that are neither world-space nor tied to a camera, so a camera-space
// canvas whose camera is null is drawn here as an overlay. They are drawn in the order
// root_canvases() gives, each over the ones before it, because the depth test is off.
void Gl_renderer::Impl::draw_overlay_canvases() {
    const Screen& screen = engine.subsystem<Screen>();
    Ui_space space;
    // One unit is one screen pixel, with the origin at the bottom left and y up. The wide depth
    // range keeps elements that are moved along z from being clipped.
    space.projection = Mat4::ortho(0, static_cast<float>(screen.width()), 0,
                                   static_cast<float>(screen.height()), -100000, 100000);
    glBindFramebuffer(GL_FRAMEBUFFER, target().framebuffer);
    glViewport(0, 0, target().width, target().height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the frame's alpha stays right: a half-transparent element
    // over an opaque pixel leaves 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA for alpha too would leave
    // 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Canvas* canvas : engine.subsystem<Ui_system>().root_canvases()) {
        if (canvas->render_mode == Render_mode::world_space || canvas->camera()) continue;
        active_space = &space;
        draw_canvas_tree(canvas->object(), space);
        flush(space);
    }
    active_space = nullptr;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws either the world-space canvases or those bound to `camera`, as `world_space` chooses. The
// viewport is the one the caller has set; flush() binds the framebuffer. Depth writes are still
// off and blending still on when this returns.
void Gl_renderer::Impl::draw_canvases(const Camera* camera, const Mat4& view_projection,
                                      bool world_space) {
    Ui_space space{view_projection, camera};
    // The scene's depth hides UI that lies behind it, but UI writes no depth itself, so coplanar
    // elements of a canvas cover each other by drawing order alone.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Canvas* canvas : engine.subsystem<Ui_system>().root_canvases()) {
        const bool wanted = world_space ? canvas->render_mode == Render_mode::world_space
                                        : canvas->render_mode == Render_mode::screen_space_camera &&
                                              canvas->camera() == camera;
        if (!wanted) continue;
        active_space = &space;
        draw_canvas_tree(canvas->object(), space);
        // The batch must be emptied before `active_space` is cleared: add_vertices() can only
        // flush on a texture change while a space is set.
        flush(space);
    }
    active_space = nullptr;
}

// Draws an object's own components in their list order, then its children depth first, so children
// cover their parent and later siblings cover earlier ones. An inactive object ends the walk for
// its whole subtree, while a disabled component is skipped alone and the children are still drawn.
void Gl_renderer::Impl::draw_canvas_tree(Scene_object& object, const Ui_space& space) {
    if (!object.active_in_hierarchy()) return;
    for (const auto& c : object.components()) {
        if (!c->is_active_and_enabled()) continue;
        if (auto* image = dynamic_cast<const Ui_image*>(c.get())) {
            draw_image(*image, space);
        } else if (auto* text = dynamic_cast<const Ui_text*>(c.get())) {
            draw_text(*text, space);
        } else if (auto* player = dynamic_cast<const Video_player*>(c.get())) {
            if (auto* rect = object.get_component<Rect_transform>())
                draw_video(*player, *rect, space);
        }
    }
    // Children may be added while drawing (nothing should, but the list is copied to be safe).
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) draw_canvas_tree(child->object(), space);
}

// Measures how long the local unit step up from the rectangle's origin is on the screen, so the
// object's scale and, through a camera, its distance both count. Returns 0 when either point is
// not in front of the camera; draw_text() then draws nothing.
float Gl_renderer::Impl::pixel_scale(const Rect_transform& rect, const Ui_space& space) const {
    const Transform& t = rect.transform();
    Vec3 a = t.transform_point({0, 0, 0});
    Vec3 b = t.transform_point({0, 1, 0});
    if (space.camera) {
        a = space.camera->world_to_screen(a);
        b = space.camera->world_to_screen(b);
        if (a.z <= 0 || b.z <= 0) return 0;
    }
    return std::hypot(b.x - a.x, b.y - a.y);
}

// `lo` and `hi` are opposite corners in the rectangle's local units. `uv_lo` is the top left of
// the picture part and `uv_hi` its bottom right, so the bottom corners take `uv_hi.y`. The corners
// are transformed here on the CPU, which lets quads of different objects share one draw.
void Gl_renderer::Impl::quad(const Rect_transform& rect, Vec2 lo, Vec2 hi, Vec2 uv_lo, Vec2 uv_hi,
                             Color c, GLuint texture, bool coverage, const Ui_space& space) {
    const Transform& t = rect.transform();
    const Vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    // Texture rows run top first: v grows downward.
    const Vec2 uvs[4] = {
        {uv_lo.x, uv_hi.y}, {uv_lo.x, uv_lo.y}, {uv_hi.x, uv_lo.y}, {uv_hi.x, uv_hi.y}};
    Ui_vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 w = t.transform_point({corners[i].x, corners[i].y, 0});
        v[i] = {w.x, w.y, w.z, uvs[i].x, uvs[i].y, c.r, c.g, c.b, c.a};
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2, since the batch is drawn as
    // plain triangles without indices.
    const Ui_vertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    add_vertices(tris, 6, texture, coverage);
    ++stats.ui_quads;
}

void Gl_renderer::Impl::draw_image(const Ui_image& image, const Ui_space& space) {
    const Rect_transform* rect = image.rect_transform();
    if (!rect || image.color.a <= 0) return;
    const Rect r = rect->rect();
    const Gl_texture* sprite = image.sprite.empty() ? nullptr : sprites->get(image.sprite);
    // An image with no sprite name, or whose sprite could not be loaded, is still drawn, with the
    // `white` texture.
    const GLuint texture = sprite ? sprite->id() : white.id();
    // A sliced image without a usable sprite or border falls through and is drawn as one plain
    // quad.
    if (image.image_type == Image_type::sliced && sprite && image.slice_border > 0 &&
        sprite->width() > 0 && sprite->height() > 0) {
        draw_sliced(image, *rect, *sprite, space);
        return;
    }
    const bool filled = image.image_type == Image_type::filled;
    const float fill = filled ? image.fill_amount() : 1.0f;
    if (fill <= 0) return;
    // A full radial fill needs no fan and takes this path too. A horizontal fill of 0.25 keeps the
    // left quarter of the rectangle and u from 0 to 0.25, so the picture is cut off and not
    // squeezed.
    if (!filled || fill >= 1 || image.fill_method != Fill_method::radial) {
        Vec2 lo = r.min, hi = r.max();
        Vec2 uv_hi{1, 1};
        if (filled && image.fill_method == Fill_method::horizontal) {
            hi.x = lo.x + r.size.x * fill;
            uv_hi.x = fill;
        } else if (filled && image.fill_method == Fill_method::vertical) {
            hi.y = lo.y + r.size.y * fill;
        }
        // A vertical fill shows the bottom part of the picture: its v runs from 1 - fill to 1.
        Vec2 uv_lo{0, filled && image.fill_method == Fill_method::vertical ? 1 - fill : 0};
        quad(*rect, lo, hi, uv_lo, uv_hi, image.color, texture, false, space);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top, over `fill` of the full turn.
    const Transform& t = rect->transform();
    // A full turn would have 48 segments of 7.5 degrees: a fill of 0.5 gives 24, and a tiny fill
    // of 0.01 is raised from 1 to 3.
    const int segments = std::max(3, static_cast<int>(std::ceil(fill * 48)));
    auto point = [&](float turn) {
        const float a = turn * 2 * k_pi;
        // The direction on a unit square's border, so that the fan fills the rectangle's corners.
        Vec2 d{std::sin(a), std::cos(a)};
        // Dividing by the larger component pushes the direction out to the square's border. Turn 0
        // gives (0.5, 1), the top middle; 0.125 gives the corner (1, 1); 0.25 gives (1, 0.5), the
        // right middle. The divisor cannot be zero, as sine and cosine never vanish together.
        const float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vec2{d.x / m * 0.5f + 0.5f, d.y / m * 0.5f + 0.5f};
    };
    std::vector<Ui_vertex> fan;
    auto vertex = [&](Vec2 unit) {
        Vec2 local = lerp2(r.min, r.max(), unit);
        Vec3 w = t.transform_point({local.x, local.y, 0});
        Color c = image.color;
        return Ui_vertex{w.x, w.y, w.z, unit.x, 1 - unit.y, c.r, c.g, c.b, c.a};
    };
    const Ui_vertex middle = vertex({0.5f, 0.5f});
    for (int i = 0; i < segments; ++i) {
        // The fan is written out as separate triangles, the middle repeated in each, because the
        // batch is drawn with GL_TRIANGLES.
        fan.push_back(middle);
        fan.push_back(vertex(point(fill * static_cast<float>(i) / static_cast<float>(segments))));
        fan.push_back(
            vertex(point(fill * static_cast<float>(i + 1) / static_cast<float>(segments))));
    }
    add_vertices(fan.data(), fan.size(), texture, false);
    ++stats.ui_quads;
}

void Gl_renderer::Impl::draw_sliced(const Ui_image& image, const Rect_transform& rect,
                                    const Gl_texture& sprite, const Ui_space& space) {
    const Rect r = rect.rect();
    // The edge in the rectangle's units, and in the sprite's texture coordinates; both shrink
    // together when the rectangle is smaller than two edges.
    const float edge = std::min({image.slice_border, r.size.x * 0.5f, r.size.y * 0.5f});
    // With a border of 20 and a rectangle 30 wide and tall enough, `edge` is 15 and `share` 0.75;
    // a sprite 100 pixels wide then gives u = 0.75 × 20 / 100 = 0.15. The cap of 0.5 keeps
    // opposite edges from overlapping in the sprite.
    const float share = image.slice_border > 0 ? edge / image.slice_border : 0;
    const float u = std::min(0.5f, share * image.slice_border / static_cast<float>(sprite.width()));
    const float v =
        std::min(0.5f, share * image.slice_border / static_cast<float>(sprite.height()));
    const float xs[4] = {r.min.x, r.min.x + edge, r.max().x - edge, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + edge, r.max().y - edge, r.max().y};
    const float us[4] = {0, u, 1 - u, 1};
    const float vs[4] = {0, v, 1 - v, 1};  // from the bottom; texture rows run top first
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Pieces without area are left out: in a rectangle no wider than two borders the
            // middle column has no width.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            quad(rect, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]},
                 {us[col], 1 - vs[row + 1]}, {us[col + 1], 1 - vs[row]}, image.color, sprite.id(),
                 false, space);
        }
}

void Gl_renderer::Impl::draw_text(const Ui_text& text, const Ui_space& space) {
    const Rect_transform* rect = text.rect_transform();
    if (!rect || text.text.empty() || text.color.a <= 0 || text.font_size <= 0) return;
    const float scale = pixel_scale(*rect, space);
    if (scale <= 1e-4f) return;
    // Glyphs are rasterised at whole pixel sizes: font size 24 at a scale of 1.5 gives 36. The
    // layout is made at this rounded size, in pixels, and `inv` later brings it back to local
    // units.
    const float pixel_size = std::clamp(std::round(text.font_size * scale), 1.0f, 400.0f);
    const Rect r = rect->rect();
    const float wrap = r.size.x * scale;

    Cached_text& cached = texts[&text];
    // The layout is kept until something it depends on changes. The wrap width contains the scale,
    // so a text whose size on the screen changes is laid out again even if its rounded pixel size
    // stays the same.
    if (cached.text != text.text || cached.font != text.font || cached.pixel_size != pixel_size ||
        cached.width != wrap || cached.alignment != text.alignment) {
        Font_chain chain = fonts->chain(text.font);
        cached.layout = layout_text(chain, text.text, pixel_size, wrap, text.alignment);
        cached.text = text.text;
        cached.font = text.font;
        cached.pixel_size = pixel_size;
        cached.width = wrap;
        cached.alignment = text.alignment;
        if (!cached.layout.missing.empty())
            fonts->report_missing_glyph(cached.layout.missing.front());
    }
    const Text_layout& layout = cached.layout;
    if (layout.glyphs.empty()) return;

    // The block is centred vertically in the rectangle; in local units, y up.
    const float inv = 1 / scale;
    // A layout 72 pixels high at scale 1.5 is 48 local units, so its top lies 24 above the
    // rectangle's centre. Text taller than the rectangle sticks out equally above and below.
    const float top = r.center().y + layout.height * inv * 0.5f;
    const float left = r.min.x;
    const Transform& t = rect->transform();
    const bool snap = !space.camera;
    for (const Placed_glyph& g : layout.glyphs) {
        const auto* entry = glyphs.get(*g.face, g.glyph, static_cast<int>(pixel_size));
        // Null means the atlas is full, and the glyph is missing from this frame; a width of 0
        // means there is no bitmap to draw.
        if (!entry || entry->width == 0) continue;
        // Corners in pixels from the block's top-left, then in local units.
        const float x0 = std::round(g.x) + static_cast<float>(entry->left);
        // `y0` is the bitmap's upper edge, with y up: a pen at -20 and `top` of 15 give -5, and a
        // bitmap 15 high then reaches down to the baseline at -20.
        const float y0 = std::round(g.y) + static_cast<float>(entry->top);
        const Vec2 lo{left + x0 * inv, top + (y0 - static_cast<float>(entry->height)) * inv};
        const Vec2 hi{left + (x0 + static_cast<float>(entry->width)) * inv, top + y0 * inv};
        const Vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        const Vec2 uvs[4] = {{entry->uv_min.x, entry->uv_max.y},
                             entry->uv_min,
                             {entry->uv_max.x, entry->uv_min.y},
                             entry->uv_max};
        Ui_vertex v[4];
        Vec3 first = t.transform_point({corners[0].x, corners[0].y, 0});
        // Overlay text sits on whole pixels, so that it stays sharp.
        Vec3 shift =
            snap ? Vec3{std::round(first.x) - first.x, std::round(first.y) - first.y, 0} : Vec3{};
        for (int i = 0; i < 4; ++i) {
            Vec3 w = t.transform_point({corners[i].x, corners[i].y, 0}) + shift;
            v[i] = {w.x,          w.y,          w.z,          uvs[i].x,    uvs[i].y,
                    text.color.r, text.color.g, text.color.b, text.color.a};
        }
        const Ui_vertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
        add_vertices(tris, 6, glyphs.texture().id(), true);
        ++stats.glyphs;
    }
}

void Gl_renderer::Impl::draw_video(const Video_player& player, const Rect_transform& rect,
                                   const Ui_space& space) {
    const Gl_texture* texture = video_texture(player);
    if (!texture) return;
    const Rect r = rect.rect();
    quad(rect, r.min, r.max(), {0, 0}, {1, 1}, Color::white(), texture->id(), false, space);
}

// The flush must come before the new texture and coverage are stored, because flush() draws the
// waiting vertices with the stored ones. Drawing early like this also keeps elements in painter's
// order.
void Gl_renderer::Impl::add_vertices(const Ui_vertex* v, size_t count, GLuint texture,
                                     bool coverage) {
    // Within one canvas the projection stays; a change of texture draws what came before.
    if (!batch.empty() && (texture != batch_texture || coverage != batch_coverage) && active_space)
        flush(*active_space);
    batch_texture = texture;
    batch_coverage = coverage;
    batch.insert(batch.end(), v, v + count);
}

// Draws and empties the batch; with nothing waiting it does nothing. The vertices already carry
// transformed positions, so the space's projection is the only matrix set here.
void Gl_renderer::Impl::flush(const Ui_space& space) {
    if (batch.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target().framebuffer);
    ui.use();
    ui.set("u_projection", space.projection);
    ui.set("u_texture", 0);
    ui.set("u_coverage", batch_coverage ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch_texture);
    glBindVertexArray(stream_vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream_buffer);
    // The buffer's storage is specified anew for each draw, so its size follows the batch and
    // earlier draws keep the data they were issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Ui_vertex)),
                 batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    stats.count_draw(static_cast<long long>(batch.size() / 3));
    batch.clear();
}

}  // namespace platform
