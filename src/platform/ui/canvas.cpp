#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/math/portable_math.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// Writes the pose only when it differs, so a still screen leaves the transforms untouched.
void place(Transform& t, Vec3 position, Quat rotation, float scale) {
    if (t.rotation() != rotation) t.set_rotation(rotation);
    if (t.position() != position) t.set_position(position);
    Vec3 s{scale, scale, scale};
    if (t.local_scale() != s) t.set_local_scale(s);
}

}  // namespace

Camera* Canvas::camera() const {
    const Canvas& root = root_canvas();
    if (root.render_mode == Render_mode::screen_space_overlay) return nullptr;
    return root.world_camera.get();
}

bool Canvas::is_root() const {
    Transform* p = transform().parent();
    return !p || !p->object().get_component_in_parent<Canvas>();
}

const Canvas& Canvas::root_canvas() const {
    const Canvas* root = this;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (const Canvas* c = p->object().get_component<Canvas>()) root = c;
    return *root;
}

Rect_transform& Canvas::rect_transform() const {
    Rect_transform* r = object().get_component<Rect_transform>();
    // A zero rectangle at the origin is what children saw while there was none.
    if (!r) r = &object().add_component<Rect_transform>(Vec2{0, 0});
    return *r;
}

float Canvas::screen_scale_factor(Vec2 screen, Vec2 reference, float match) {
    if (!(reference.x > 0) || !(reference.y > 0)) return 1;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float by_width = std::log2(screen.x / reference.x);
    const float by_height = std::log2(screen.y / reference.y);
    return std::exp2(by_width + (by_height - by_width) * t);
}

float Canvas::expand_scale_factor(Vec2 screen, Vec2 reference) {
    if (!(reference.x > 0) || !(reference.y > 0)) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::refresh() {
    if (!is_root() || render_mode == Render_mode::world_space) return;
    const Screen& the_screen = engine().subsystem<Screen>();
    Camera* cam = camera();
    // An overlay lays itself out in the safe area as if that were the screen.
    const Vec2 screen = cam ? the_screen.size() : the_screen.safe_size();
    // Written back so that everything reading the factor (joystick, scripts) sees the same one.
    if (scale_mode == Scale_mode::scale_with_screen_size)
        scale_factor = screen_match_mode == Screen_match_mode::expand
                           ? expand_scale_factor(screen, reference_resolution)
                           : screen_scale_factor(screen, reference_resolution,
                                                 match_width_or_height);
    const float factor = scale_factor > 0 ? scale_factor : 1;
    Rect_transform& rt = rect_transform();
    rt.set_size_delta(screen / factor);
    Transform& t = transform();
    if (!cam) {
        const Vec2 centre = the_screen.safe_min() + screen * 0.5f;
        place(t, {centre.x, centre.y, 0}, Quat::identity(), factor);
        return;
    }
    // Fill the camera's view at the plane distance.
    const Transform& ct = cam->transform();
    float world_height =
        cam->projection == Projection::perspective
            ? 2 * plane_distance * portable_tan(cam->field_of_view * 0.5f * k_deg_to_rad)
            : 2 * cam->orthographic_size;
    float per_unit = world_height / screen.y * factor;
    place(t, ct.position() + ct.forward() * plane_distance, ct.rotation(), per_unit);
}

void Canvas::on_create() {
    rect_transform();
    engine().subsystem<Ui_system>().add_canvas(*this);
    refresh();
}

}  // namespace platform
