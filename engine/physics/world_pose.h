// An object's world pose in one walk from its root. Transform::position() and rotation()
// each walk the parents again at every level; this gives the same values, to the bit,
// for the price of one walk (the physics reads every collider's pose each step).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

inline WorldPose worldPose(const GameObject& o) {
    constexpr int kMaxDepth = 32;
    const GameObject* chain[kMaxDepth];
    int n = 0;
    for (const GameObject* p = &o; p; p = p->parent()) {
        if (n == kMaxDepth) {
            const Transform& t = o.transform();
            return {t.position(), t.rotation(), t.lossyScale()};
        }
        chain[n++] = p;
    }
    const Transform& root = chain[n - 1]->transform();
    WorldPose w{root.localPosition(), root.localRotation(), root.localScale()};
    // Same operations in the same order as Transform's own.
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = chain[i]->transform();
        w.position = w.position + w.rotation * scale(w.scale, t.localPosition());
        w.rotation = (w.rotation * t.localRotation()).normalized();
        w.scale = scale(w.scale, t.localScale());
    }
    return w;
}

} // namespace vorgo
