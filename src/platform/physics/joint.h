#pragma once
// Joints between the Rigid_body on this object and a connected body (or the world), for
// rag-dolls. The joint's frame is taken when it first links the two bodies in the world: the
// anchor and axes are read then, in this object's local space, and the relative pose of that
// moment is the joint's rest pose. Changing the anchor, an axis or the connected body takes a
// new rest pose from the current poses.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace platform {

class Physics_world;
class Rigid_body;
namespace detail {
struct Joint_entry;
class World_impl;
}  // namespace detail

class Joint : public Component {
  public:
    enum class Kind { hinge, cone_twist };

    ~Joint() override;

    virtual Kind kind() const = 0;

    // The other body; null joins this body to a fixed point of the world. Once set, a connected
    // body that is destroyed leaves the joint inactive (it does not fall back to the world).
    Rigid_body* connected_body() const { return connected_.get(); }
    void set_connected_body(Rigid_body* body);

    // Local point of this object about which the bodies turn.
    Vec3 anchor() const { return anchor_; }
    void set_anchor(Vec3 a);
    // Local main axis: the hinge axis, or the twist axis of a cone-twist joint.
    Vec3 axis() const { return axis_; }
    void set_axis(Vec3 a);
    // Local axis perpendicular to `axis` that fixes the frame's orientation about it.
    Vec3 secondary_axis() const { return secondary_axis_; }
    void set_secondary_axis(Vec3 a);

    // Whether the two joined bodies collide with each other (off by default).
    bool enable_collision() const { return enable_collision_; }
    void set_enable_collision(bool on);

    // True while the joint links its bodies in the world.
    bool linked() const;

    void on_enable() override;
    void on_disable() override;

  protected:
    // Applies changed limits to a live joint.
    void limits_changed();

  private:
    friend class detail::World_impl;
    void frame_changed();

    detail::Joint_entry* entry_ = nullptr;
    Physics_world* world_ = nullptr;
    Ref<Rigid_body> connected_;
    bool has_connected_ = false;
    Vec3 anchor_;
    Vec3 axis_{1, 0, 0};
    Vec3 secondary_axis_{0, 1, 0};
    bool enable_collision_ = false;
};

// Turns about `axis` between two limits, in degrees from the rest pose (a lower limit above the
// upper one is taken the other way round).
class Hinge_joint : public Joint {
  public:
    Kind kind() const override { return Kind::hinge; }
    float lower_limit() const { return lower_; }
    float upper_limit() const { return upper_; }
    void set_lower_limit(float deg);
    void set_upper_limit(float deg);
    void set_limits(float lower_deg, float upper_deg);

  private:
    float lower_ = -45;
    float upper_ = 45;
};

// Swings within an elliptic cone around `axis` and twists about it; limits in degrees, each a
// half-angle from the rest pose. swing_limit_1 is about `secondary_axis`, swing_limit_2 about
// the third axis of the frame.
class Cone_twist_joint : public Joint {
  public:
    Kind kind() const override { return Kind::cone_twist; }
    float swing_limit_1() const { return swing1_; }
    float swing_limit_2() const { return swing2_; }
    float twist_limit() const { return twist_; }
    // Negative limits count as 0.
    void set_swing_limit_1(float deg);
    void set_swing_limit_2(float deg);
    void set_twist_limit(float deg);
    void set_limits(float swing1_deg, float swing2_deg, float twist_deg);

  private:
    float swing1_ = 30;
    float swing2_ = 30;
    float twist_ = 20;
};

}  // namespace platform
