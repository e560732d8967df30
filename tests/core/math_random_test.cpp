/*
 * Checks the conversions between Euler angles, quaternions and directions, and the ranges and
 * repeatability of seeded random draws. Rotations are compared as quaternions, by angle or bit by
 * bit, where comparing angles would be misleading.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <set>

#include "engine/core/math.h"
#include "engine/core/random.h"

using namespace vorgo;

TEST(Math, EulerRoundTripsInZeroTo360) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{350, 270, 5}, Vec3{45, 180, 90}, Vec3{0, 359, 0}}) {
        Vec3 out = Quat::euler(e).eulerAngles();
        Quat a = Quat::euler(e), b = Quat::euler(out);
        // Different angle triples can describe one rotation, so the angles that come back need not
        // equal e; only the rotations must agree.
        EXPECT_LT(angleBetween(a, b), 0.1f) << e.x << " " << e.y << " " << e.z;
        for (float v : {out.x, out.y, out.z}) {
            EXPECT_GE(v, 0.0f);
            // The range is half open: a full turn has to come back as 0, not 360.
            EXPECT_LT(v, 360.0f);
        }
    }
}

// Euler angles with zeros in them (skipped as no turn) give the same bits as the three
// turns multiplied out; a negative zero is a turn like any other.
TEST(Math, EulerWithZeroAnglesIsTheFullProductToTheBit) {
    auto full = [](Vec3 d) {
        // In this order the turn about forward applies to a vector first, then right, then up.
        return Quat::angleAxis(d.y, Vec3::up()) * Quat::angleAxis(d.x, Vec3::right()) *
               Quat::angleAxis(d.z, Vec3::forward());
    };
    // Comparing bits tells 0.0 from -0.0, which == on floats treats as equal.
    auto bits = [](Quat q) {
        return std::array{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
                          std::bit_cast<uint32_t>(q.w)};
    };
    // The last case is tiny but not zero: skipping it would lose the very small x it leaves in the
    // quaternion.
    for (Vec3 d : {Vec3{0, 0, 0}, Vec3{0, 0, -6}, Vec3{0, 0, 6}, Vec3{0, 90, 0}, Vec3{-90, 0, 0}, Vec3{0, -0.0f, -6},
                   Vec3{-0.0f, 0, 6}, Vec3{-0.0f, -0.0f, -0.0f}, Vec3{10, 0, 30}, Vec3{1e-30f, 0, 0}}) {
        EXPECT_EQ(bits(Quat::euler(d)), bits(full(d))) << d.x << " " << d.y << " " << d.z;
    }
}

TEST(Math, HeadingTurnsForwardTowardsRight) {
    Vec3 f = Quat::euler(0, 90, 0) * Vec3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    Quat look = Quat::lookRotation({1, 0, 0});
    EXPECT_NEAR(look.eulerAngles().y, 90, 1e-3);
}

TEST(RandomDraws, IntegerRangesExcludeTheTopFloatRangesMayHitBothEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(1, 3);
        // The integer overload leaves out its upper bound, so range(1, 3) yields 1 or 2, and 2000
        // draws must show both.
        ASSERT_TRUE(v == 1 || v == 2);
        seen.insert(v);
        float f = r.range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Equal bounds leave no integer in a half-open range; the call returns the bound itself.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_TRUE(r.percent(100));
    EXPECT_FALSE(r.percent(0));
}

TEST(RandomDraws, ASeedReplaysTheSameRun) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        // Two seeds may agree on single draws, so one difference in 100 is enough.
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}
