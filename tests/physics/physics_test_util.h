// Small builders shared by the physics tests.
#pragma once

#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

namespace vorgo::phys::test {

// `half` holds half extents, so {0.5, 0.5, 0.5} makes a 1 m cube. If creation fails, the test is
// marked failed but carries on with a default id.
inline ColliderId staticBox(PhysicsWorld& w, Vec3 center, Vec3 half, Quat rot = {}, int layer = 0,
                            bool trigger = false, uint64_t user = 0) {
    ColliderSettings s;
    s.shape = BoxShape{half};
    s.center = center;
    s.rotation = rot;
    s.layer = layer;
    s.trigger = trigger;
    s.userValue = user;
    auto id = w.createCollider(s);
    EXPECT_TRUE(id.has_value());
    return id.value_or(ColliderId{});
}

/// A 40 x 40 m floor whose top is at y = 0.
inline ColliderId ground(PhysicsWorld& w, int layer = 0) {
    return staticBox(w, {0, -0.5f, 0}, {20, 0.5f, 20}, {}, layer);
}

struct BodyWithCollider {
    BodyId body;
    ColliderId collider;
};

inline BodyWithCollider boxBody(PhysicsWorld& w, Vec3 pos, Vec3 half = {0.5f, 0.5f, 0.5f}, float mass = 1,
                                bool kinematic = false, bool trigger = false, int layer = 0) {
    BodySettings b;
    b.position = pos;
    b.mass = mass;
    b.kinematic = kinematic;
    auto body = w.createBody(b);
    EXPECT_TRUE(body.has_value());
    ColliderSettings c;
    c.shape = BoxShape{half};
    c.trigger = trigger;
    c.layer = layer;
    auto col = w.createCollider(c, *body);
    EXPECT_TRUE(col.has_value());
    return {*body, col.value_or(ColliderId{})};
}

inline void stepFor(PhysicsWorld& w, float seconds) {
    // Adding 0.5 rounds to the nearest whole step: with a 0.02 s step, 1 s gives 50 even if the
    // division lands just under 50, where plain truncation would give 49. A time shorter than half
    // a step runs no step at all.
    int n = int(seconds / w.fixedTimeStep() + 0.5f);
    for (int i = 0; i < n; ++i) w.step(w.fixedTimeStep());
}

} // namespace vorgo::phys::test
