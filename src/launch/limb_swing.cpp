/*
 * Swings the chosen looks about their parent limbs' hinges for a short time and then puts them
 * back. on_enable records the pose of each look that has a hinged parent and restarts the clock,
 * update turns the looks from those recorded poses, and rest restores them when the time runs out
 * or the behaviour is disabled.
 */
#include "launch/limb_swing.h"

#include <cmath>

#include "platform/physics/joint.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

using platform::Hinge_joint;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

void Limb_swing::on_enable() {
    pivots_.clear();
    for (auto& look : Look_array) {
        if (!look) continue;
        Transform* limb = look->transform().parent();
        Hinge_joint* hinge = limb ? limb->object().get_component<Hinge_joint>() : nullptr;
        if (!hinge) continue;
        pivots_.push_back({look.get(), hinge->anchor(), hinge->axis(),
                           look->transform().local_position(), look->transform().local_rotation()});
    }
    elapsed_ = 0;
}

void Limb_swing::update() {
    if (!swinging()) return;
    elapsed_ += frame_time();
    // Tested again after the step so that the frame passing Duration restores the exact pose; fade
    // would otherwise turn negative and its square would grow again.
    if (!swinging()) {
        rest();
        return;
    }
    constexpr float two_pi = 6.2831853f;
    const float fade = 1 - elapsed_ / Duration;
    for (size_t i = 0; i < pivots_.size(); ++i) {
        const Pivot& p = pivots_[i];
        // Alternate limbs swing in opposite phase, like a sprint in the air.
        const float phase = (i % 2 == 0) ? 0 : two_pi / 2;
        // Halfway, at 0.6 of 1.2 seconds, fade is 0.5, so the swing reaches at most 50 * 0.25 =
        // 12.5 degrees.
        const float angle =
            Amplitude * fade * fade * std::sin(two_pi * Frequency * elapsed_ + phase);
        const Quat q = Quat::angle_axis(angle, p.axis);
        // Turned about the joint's anchor, so that the elbow or knee stays where it is.
        p.look->transform().set_local_position(p.anchor + q * (p.position - p.anchor));
        p.look->transform().set_local_rotation(q * p.rotation);
    }
}

void Limb_swing::on_disable() {
    rest();
}

void Limb_swing::rest() {
    for (const Pivot& p : pivots_) {
        p.look->transform().set_local_position(p.position);
        p.look->transform().set_local_rotation(p.rotation);
    }
    // Marks the swing as finished, so update does nothing until on_enable sets the clock back to
    // 0.
    elapsed_ = Duration;
}
