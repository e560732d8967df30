/*
 * Keeps the local rotation found at start and builds every later pose from it, so turns never add
 * up from frame to frame.
 */
#include "engine/anim/look_at_constraint.h"

#include <algorithm>

#include "engine/core/reflect.h"

namespace vorgo {

void LookAtConstraint::onStart() { rest_ = transform().localRotation(); }

void LookAtConstraint::onLateFrame() {
    Transform& t = transform();
    const float w = std::clamp(weight, 0.0f, 1.0f);
    GameObject* aim = target.get();
    if (!aim || w <= 0) {
        t.setLocalRotation(rest_);
        return;
    }
    const Vec3 to = aim->transform().position() + targetOffset - t.position();
    // An aim point on top of the object gives no direction to face, so the current rotation stays.
    if (to.length() < 1e-4f) return;
    const Transform* parent = t.parent();
    const Quat parentRot = parent ? parent->rotation() : Quat::identity();
    // lookRotation works in world space; the parent's inverse makes the result local, comparable
    // with rest_.
    Quat look = parentRot.conjugate() * Quat::lookRotation(to);
    look = rotateTowards(rest_, look, maxAngle);
    t.setLocalRotation(slerp(rest_, look, w));
}

namespace {
const Registration reg = registerComponent<LookAtConstraint>("LookAtConstraint", [](auto& t) {
    t.field("target", &LookAtConstraint::target);
    t.field("weight", &LookAtConstraint::weight);
    t.field("maxAngle", &LookAtConstraint::maxAngle);
    t.field("targetOffset", &LookAtConstraint::targetOffset);
});
} // namespace

} // namespace vorgo
