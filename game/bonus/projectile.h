// What the duck arena's projectiles share.
#pragma once

#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace vorgo::bonus {

// Speed of the object's own rigid body; 0 without one.
inline float speedOf(const GameObject& o) {
    const Rigidbody* rb = o.getComponent<Rigidbody>();
    return rb ? rb->speed() : 0.0f;
}

// The tag follows a change only: a write every frame would be wasted.
inline void retag(GameObject& o, const char* tag) {
    if (!o.compareTag(tag)) o.setTag(tag);
}

// Takes the object out of play now and removes it at the end of the frame.
inline void takeAway(GameObject& o) {
    o.setActive(false);
    o.world().remove(&o);
}

} // namespace vorgo::bonus
