/*
 * Keeps a renderer's shared material apart from its own copy and works out its box in world space.
 */
#include "platform/render/renderer.h"

#include "platform/scene/transform.h"

namespace platform {

void Renderer::set_shared_material(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    own_.reset();
}

Material& Renderer::material() {
    if (!own_) own_ = shared_ ? shared_->make_instance() : Material().make_instance();
    return *own_;
}

Color Renderer::color() const {
    const Material* m = drawn_material();
    return m ? m->color() : Color::white();
}

Bounds Renderer::world_bounds() const {
    const Transform& t = transform();
    if (!mesh_) return {t.position(), Vec3::zero()};
    const Bounds& local = mesh_->bounds();
    Vec3 lo = local.min(), hi = local.max();
    Bounds out{t.transform_point(lo), Vec3::zero()};
    // Bits 0, 1 and 2 of corner pick hi over lo for x, y and z, so 5 is (hi.x, lo.y, hi.z); corner
    // 0 began the box. Rotation can make any of the eight outermost.
    for (int corner = 1; corner < 8; ++corner) {
        Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        out.encapsulate(t.transform_point(p));
    }
    return out;
}

}  // namespace platform
