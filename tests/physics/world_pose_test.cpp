/*
 * Checks worldPose on a GameObject at the end of a seven-deep parent chain, comparing its
 * position, rotation and scale with what the object's own Transform reports.
 */
#include "engine/physics/world_pose.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace vorgo {
namespace {

TEST(WorldPose, SameBitsAsTheTransformsOwn) {
    World world;
    GameObject* o = world.createObject("Root");
    for (int i = 0; i < 6; ++i) {
        o->transform().setLocalPosition({0.3f * i, -1.7f + i, 2.1f / (i + 1)});
        o->transform().setLocalRotation(Quat::euler(13.0f * i, 37.0f - 5 * i, 71.0f + i));
        o->transform().setLocalScale({1 + 0.1f * i, 0.9f, 1.3f - 0.05f * i});
        o = world.createObject("Child", o);
    }
    o->transform().setLocalPosition({1, 2, 3});
    WorldPose w = worldPose(*o);
    // Compared with ==, not a tolerance. The uneven scales and rotations above make a different
    // order of float operations likely to show.
    EXPECT_EQ(w.position, o->transform().position());
    EXPECT_EQ(w.rotation, o->transform().rotation());
    EXPECT_EQ(w.scale, o->transform().lossyScale());
}

} // namespace
} // namespace vorgo
