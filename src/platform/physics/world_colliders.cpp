// Colliders of the Bullet world: their shapes, and whether each stands alone or is part of a body.

#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform::detail {
namespace {

// Upper limit for a box's margin in build_shape; boxes with a half extent under 0.08 get a smaller
// one.
constexpr float k_default_margin = 0.04f;

// Works on magnitudes, so a mirrored object with a negative scale still gets a positive radius.
float max_abs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

// Walks from the collider's own object toward the root and takes the first Rigid_body that is
// registered. One without an entry is passed over, so its colliders fall to a body higher up, or
// become static when null comes back.
Body_entry* World_impl::body_for(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigid_body*>(comp.get()); rb && rb->entry_)
                return rb->entry_;
    return nullptr;
}

// add_body calls this once the new body has its entry, so body_for can find it. Colliders below a
// nested registered body still resolve to that one and are left alone.
void World_impl::reattach_colliders_under(Scene_object& root) {
    for (Collider* c : root.get_components_in_children<Collider>(true)) {
        Collider_entry* e = c->entry_;
        if (!e) continue;
        Body_entry* body = body_for(*c);
        if (body == e->body) continue;
        // An entry keeps its body for life, so a change of body means a new entry. The old body is
        // rebuilt at once if its shape held this collider.
        drop_collider_entry(e, true);
        make_collider_entry(*c, body);
    }
}

void World_impl::add_collider(Collider& c) {
    if (c.entry_) return;
    make_collider_entry(c, body_for(c));
}

void World_impl::remove_collider(Collider& c) {
    if (c.entry_) drop_collider_entry(c.entry_, true);
}

// The owner, layer and body are filled in before make_own_object, because adding an object to the
// world can run the overlap filter, which reads them. The body is only marked dirty here, so its
// shape takes in the new collider at its next rebuild.
Collider_entry* World_impl::make_collider_entry(Collider& c, Body_entry* body) {
    ++membership_revision_;
    auto entry = std::make_unique<Collider_entry>();
    Collider_entry& e = *entry;
    e.collider = &c;
    e.serial = next_serial_++;
    e.body = body;
    e.trigger = c.trigger_;
    e.layer = c.object().layer();
    e.owner.body = body;
    e.shape = build_shape(c);
    // A solid on a body leaves this null: it collides through the body's shape and gets no object
    // of its own.
    if (e.trigger || !body) e.owner.collider = &e;
    make_own_object(e);
    c.entry_ = &e;
    by_serial_[e.serial] = &e;
    colliders_.push_back(std::move(entry));
    if (body) {
        body->attached.push_back(&e);
        if (!e.trigger) mark_dirty(*body);
    }
    return &e;
}

// Frees the entry, so the caller's pointer is dead afterwards. remove_body passes false for
// rebuild, as its body is about to go anyway.
void World_impl::drop_collider_entry(Collider_entry* e, bool rebuild) {
    ++membership_revision_;
    if (!e) return;
    e->collider->entry_ = nullptr;
    if (e->object) world_->removeCollisionObject(e->object.get());
    if (Body_entry* b = e->body) {
        // Must come before the rebuild, which gathers the shape from this list.
        std::erase(b->attached, e);
        // The body's shape holds this collider's shape: rebuild it before the shape goes.
        if (e->in_body_shape && rebuild) rebuild_body(*b);
    }
    by_serial_.erase(e->serial);
    ++entries_dropped_;
    auto it =
        std::find_if(colliders_.begin(), colliders_.end(), [&](auto& p) { return p.get() == e; });
    colliders_.erase(it);
}

void World_impl::collider_changed(Collider& c) {
    ++membership_revision_;
    Collider_entry* e = c.entry_;
    if (!e) return;
    if (e->trigger != c.trigger_) {
        // A new kind of collider: its contacts end without reports and begin anew.
        Body_entry* body = e->body;
        // This frees e, which is why the body was read out first.
        drop_collider_entry(e, true);
        make_collider_entry(c, body);
        return;
    }
    Shape_data old = std::move(e->shape);  // in use until the objects let go of it
    e->shape = build_shape(c);
    if (e->object) {
        world_->removeCollisionObject(e->object.get());
        e->object.reset();
    }
    make_own_object(*e);
    // Rebuilt now rather than marked dirty: the body's shape still points at the old one, which
    // dies on return.
    if (e->body && !e->trigger) rebuild_body(*e->body);
}

void World_impl::make_own_object(Collider_entry& e) {
    // Solids on a body and colliders without a usable shape stop here with a null object, so other
    // code tests for it.
    if (!e.owner.collider || !e.shape.shape) return;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.shape.get());
    e.object->setUserPointer(&e.owner);
    int flags =
        e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    // Triggers look for overlaps every step, sleeping bodies included (Trigger_dispatcher), and
    // are placed when they move: asleep, Bullet leaves them alone otherwise. Static solids only
    // wake when moved from code.
    e.object->forceActivationState(ISLAND_SLEEPING);
    // Placed before it is added, so that it enters the broadphase with its bounding box in the
    // right place.
    place_own_object(e);
    world_->addCollisionObject(e.object.get(), k_group_fixed, k_mask_all);
}

// The scale is worked into the shape itself, since the pose given to Bullet holds only rotation
// and position. The result has a null shape when a mesh is unusable.
Shape_data World_impl::build_shape(const Collider& c) const {
    Shape_data d;
    const Vec3 s = c.transform().lossy_scale();
    switch (c.kind()) {
        case Collider::Kind::box: {
            Vec3 size = static_cast<const Box_collider&>(c).size();
            btVector3 half(std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                           std::fabs(size.z * s.z) * 0.5f);
            // Keeps a flat or zero-scaled box from losing its volume.
            half.setMax(btVector3(1e-3f, 1e-3f, 1e-3f));
            // A box of 1 x 0.02 x 1 has a smallest half extent of 0.01, so its margin is 0.005
            // instead of 0.04.
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; keep it within thin boxes.
            box->setMargin(
                std::min(k_default_margin, 0.5f * std::min({half.x(), half.y(), half.z()})));
            d.shape = std::move(box);
            break;
        }
        case Collider::Kind::sphere: {
            float r = static_cast<const Sphere_collider&>(c).radius();
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, -3, 2) becomes 1.5.
            float k = std::max(max_abs(s.x, s.y), std::fabs(s.z));
            d.shape = std::make_unique<btSphereShape>(std::max(1e-3f, r * k));
            break;
        }
        case Collider::Kind::capsule: {
            const auto& cap = static_cast<const Capsule_collider&>(c);
            int axis = cap.direction();
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? max_abs(s.y, s.z)
                           : axis == 1 ? max_abs(s.x, s.z)
                                       : max_abs(s.x, s.y);
            float r = std::max(1e-3f, cap.radius() * across);
            // The height includes both round ends, while Bullet wants the distance between their
            // centres: height 2 with radius 0.5 gives 1. A capsule shorter than its diameter
            // becomes a sphere.
            float h = std::max(0.0f, cap.height() * std::fabs(along) - 2 * r);
            if (axis == 0) {
                d.shape = std::make_unique<btCapsuleShapeX>(r, h);
            } else if (axis == 2) {
                d.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            } else {
                d.shape = std::make_unique<btCapsuleShape>(r, h);
            }
            break;
        }
        case Collider::Kind::mesh: {
            const auto& mesh = static_cast<const Mesh_collider&>(c);
            const auto& v = mesh.vertices();
            const auto& idx = mesh.indices();
            if (idx.size() < 3) break;
            // Checked before anything is built, since Bullet would read past the vertex array on a
            // bad index.
            for (std::uint32_t i : idx) {
                if (i >= v.size()) {
                    log_error("mesh collider on '" + c.object().name() + "': vertex index " +
                              std::to_string(i) + " is beyond its " + std::to_string(v.size()) +
                              " vertices; the mesh is left out");
                    return d;
                }
            }
            d.vertices.reserve(v.size() * 3);
            for (Vec3 p : v) {
                d.vertices.push_back(p.x * s.x);
                d.vertices.push_back(p.y * s.y);
                d.vertices.push_back(p.z * s.z);
            }
            // Indices that don't complete a triangle are cut off: 8 become 6, two triangles.
            d.indices.assign(idx.begin(), idx.end() - static_cast<std::ptrdiff_t>(idx.size() % 3));
            // Bullet keeps raw pointers into both vectors, so they must be complete by now and
            // live as long as the shape. Moving the Shape_data keeps their buffers in place.
            d.arrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(d.indices.size() / 3), d.indices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(v.size()), d.vertices.data(),
                3 * static_cast<int>(sizeof(btScalar)));
            d.shape = std::make_unique<btBvhTriangleMeshShape>(d.arrays.get(), true);
            break;
        }
    }
    return d;
}

void World_impl::place_own_object(Collider_entry& e) {
    const Collider& c = *e.collider;
    btTransform pose(to_bt(c.transform().rotation()),
                     to_bt(c.transform().transform_point(c.center())));
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    // The stamp covers the transform and its ancestors, so a moved parent changes it too.
    e.chain_revision = chain_stamp(c.transform());
    // There is no handle yet when make_own_object calls this, so a new object skips the update.
    if (e.object->getBroadphaseHandle()) {
        // Moved from code: let it meet sleeping bodies again.
        if (!e.body && !e.trigger) e.object->forceActivationState(ACTIVE_TAG);
        world_->updateSingleAabb(e.object.get());
    }
}

}  // namespace platform::detail
