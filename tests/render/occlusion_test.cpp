// The occlusion grid without GL: what a wall hides, what it must not, and the cases
// where a careless test would drop something a player sees (a doorway, a crack between
// wall pieces, an edge, a box seen from inside, mirrored and one-sided shapes).
#include <gtest/gtest.h>

#include "engine/render/mat4.h"
#include "engine/render/occlusion.h"

namespace vorgo {
namespace {

constexpr Vec3 kHalf{0.5f, 0.5f, 0.5f}; // the unit box's bounds

Mat4 boxAt(Vec3 centre, Vec3 size, Vec3 euler = {}) { return Mat4::trs(centre, Quat::euler(euler), size); }

struct View {
    Vec3 position{0, 1, 0};
    Vec3 euler{}; // looking along +z unless turned
};

OcclusionBuffer gridFor(const View& v) {
    Mat4 viewProj = Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 200) * Mat4::view(v.position, Quat::euler(v.euler));
    OcclusionBuffer g;
    g.begin(viewProj, v.position, 160, 90);
    return g;
}

bool hidden(const OcclusionBuffer& g, Vec3 centre, Vec3 size = {1, 1, 1}) {
    return g.hidden(boxAt(centre, size), {}, kHalf);
}

TEST(Occlusion, AWallHidesWhatIsWhollyBehindItAndNothingElse) {
    OcclusionBuffer g = gridFor({});
    g.addBox(boxAt({0, 1, 5}, {6, 3, 0.2f}), false); // 6 m wide, 3 m high, near face at z = 4.9
    EXPECT_GT(g.faces(), 0);
    // The middle cell is covered at the near face's depth, never nearer.
    EXPECT_GT(g.cover(80, 45), 1 / 5.0f);
    EXPECT_LE(g.cover(80, 45), 1 / 4.9f + 1e-6f);

    struct Case {
        const char* what;
        Vec3 centre, size;
        bool hidden;
    } cases[] = {
        {"straight behind", {0, 1, 10}, {1, 1, 1}, true},
        {"far behind", {3, 2, 60}, {4, 4, 4}, true},
        {"just behind the back face", {0, 1, 5.2f}, {1, 1, 0.2f}, true},
        {"in front of the wall", {0, 1, 3}, {1, 1, 1}, false},
        {"touching its front face", {0, 1, 4.85f}, {1, 1, 0.1f}, false},
        {"poking through it", {0, 1, 5}, {1, 1, 2}, false},
        {"behind, but reaching past its edge", {6, 1, 10}, {1, 1, 1}, false},
        {"behind, but taller than it reaches", {0, 4, 10}, {1, 2, 1}, false},
        {"beside it", {-6, 1, 6}, {1, 1, 1}, false},
        {"reaching the near plane", {0, 1, 0.2f}, {1, 1, 1}, false},
        {"behind the camera", {0, 1, -10}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(hidden(g, c.centre, c.size), c.hidden) << c.what;
}

TEST(Occlusion, ACrackBetweenWallPiecesAndADoorwayShowWhatIsBehindThem) {
    // A wall at z = 5 in two pieces with a 0.4 m gap at x = 0.
    OcclusionBuffer g = gridFor({});
    g.addBox(boxAt({-2.7f, 1, 5}, {5, 6, 0.2f}), false);
    g.addBox(boxAt({2.7f, 1, 5}, {5, 6, 0.2f}), false);
    EXPECT_FALSE(hidden(g, {0, 1, 20}, {0.3f, 0.3f, 0.3f})) << "seen through the crack";
    EXPECT_TRUE(hidden(g, {-3, 1, 20})) << "behind the left piece";
    EXPECT_TRUE(hidden(g, {3, 1, 20})) << "behind the right piece";

    // A door in a wall at z = 0: a camera in front of it sees through the opening, and a
    // camera standing in the doorway (inside the wall's thickness) sees all ahead.
    auto doorWall = [](OcclusionBuffer& grid) {
        grid.addBox(boxAt({-5.5f, 1.5f, 0}, {10, 3, 0.2f}), false); // left of x = -0.5
        grid.addBox(boxAt({5.5f, 1.5f, 0}, {10, 3, 0.2f}), false);  // right of x = 0.5
        grid.addBox(boxAt({0, 2.55f, 0}, {1, 0.9f, 0.2f}), false);  // over the 2.1 m opening
    };
    OcclusionBuffer before = gridFor({{0, 1, -1}});
    doorWall(before);
    EXPECT_FALSE(hidden(before, {0, 1, 6})) << "through the door";
    EXPECT_FALSE(hidden(before, {-3, 1, 4}, {0.5f, 0.5f, 0.5f})) << "partly through the door";
    EXPECT_TRUE(hidden(before, {-5, 1, 4}, {0.5f, 0.5f, 0.5f})) << "behind the left of the door";

    OcclusionBuffer inside = gridFor({{0, 1, 0}, {0, -30, 0}});
    doorWall(inside);
    for (Vec3 p : {Vec3{0, 1, 6}, Vec3{-3, 1, 4}, Vec3{4, 1, 3}, Vec3{-6, 1, 2}})
        EXPECT_FALSE(hidden(inside, p, {0.5f, 0.5f, 0.5f})) << "from the doorway, at x = " << p.x;
}

TEST(Occlusion, OnlyFacesTheRendererDrawsHide) {
    // A room as one box around the camera: its faces are culled from inside, so it hides
    // nothing, neither what is in it nor what is beyond its walls.
    OcclusionBuffer room = gridFor({});
    room.addBox(boxAt({0, 1, 0}, {8, 4, 8}), false);
    EXPECT_EQ(room.faces(), 0);
    EXPECT_FALSE(hidden(room, {0, 1, 2}));
    EXPECT_FALSE(hidden(room, {0, 1, 20}));
    // Double-sided, its inside is drawn and hides what lies beyond it.
    OcclusionBuffer lined = gridFor({});
    lined.addBox(boxAt({0, 1, 0}, {8, 4, 8}), true);
    EXPECT_FALSE(hidden(lined, {0, 1, 2}));
    EXPECT_TRUE(hidden(lined, {0, 1, 20}));

    // A mirrored box is drawn inside out: only its far faces show, so what is in it stays.
    OcclusionBuffer mirrored = gridFor({});
    mirrored.addBox(boxAt({0, 1, 10}, {-6, 6, 6}), false);
    EXPECT_GT(mirrored.faces(), 0);
    EXPECT_FALSE(hidden(mirrored, {0, 1, 10}));
    EXPECT_TRUE(hidden(mirrored, {0, 1, 30}));

    // A plane shows only its upper side: from below it hides nothing.
    auto ground = [] { return Mat4::trs({0, 0, 0}, Quat{}, {100, 1, 100}); };
    OcclusionBuffer above = gridFor({{0, 5, 0}, {50, 0, 0}});
    above.addPlane(ground(), false);
    EXPECT_TRUE(hidden(above, {0, -3, 10})) << "under the ground, seen from above";
    OcclusionBuffer below = gridFor({{0, -5, 0}, {-50, 0, 0}});
    below.addPlane(ground(), false);
    EXPECT_EQ(below.faces(), 0);
    EXPECT_FALSE(hidden(below, {0, 3, 10}));
}

TEST(Occlusion, AFloorUnderTheCameraIsCutAtTheNearPlane) {
    // A floor box reaching behind the camera, looked down at: what is under it is hidden,
    // what stands on it is not.
    OcclusionBuffer g = gridFor({{0, 1.6f, 0}, {40, 0, 0}});
    g.addBox(boxAt({0, -0.1f, 0}, {40, 0.2f, 40}), false);
    EXPECT_TRUE(hidden(g, {0, -1, 4}));
    EXPECT_FALSE(hidden(g, {0, 0.5f, 4}));
    EXPECT_FALSE(hidden(g, {0, -0.05f, 4}, {1, 0.2f, 1})) << "half sunk into the floor";
}

TEST(Occlusion, NothingAddedHidesNothing) {
    OcclusionBuffer g = gridFor({});
    EXPECT_FALSE(hidden(g, {0, 1, 10}));
    // Edge-on, a face covers no cell.
    g.addBox(boxAt({0, 1, 10}, {0, 6, 20}), false);
    EXPECT_FALSE(hidden(g, {0.2f, 1, 25}, {0.1f, 0.1f, 0.1f}));
}

} // namespace
} // namespace vorgo
