// A small level shared by the navigation tests: a 20 m square floor with a
// square hole, a long wall across the middle and a raised platform that no
// ramp reaches.
#pragma once

#include "engine/nav/nav_geometry.h"

namespace vorgo::test {

// The hole spans x 4..8, z -8..-4; the wall x -0.25..0.25, z -6..6, 3 m high;
// the platform x -9..-5, z 5..9, its top at 3 m.
inline NavGeometry floorWithWallAndHole(FrontFace frontFace = FrontFace::Clockwise) {
    NavGeometry g;
    g.frontFace = frontFace;
    g.addFloor(-10, -10, 10, -8);
    g.addFloor(-10, -4, 10, 10);
    g.addFloor(-10, -8, 4, -4);
    g.addFloor(8, -8, 10, -4);
    g.addBox({0, 1.5f, 0}, {0.25f, 1.5f, 6});
    g.addBox({-7, 1.5f, 7}, {2, 1.5f, 2});
    return g;
}

inline NavGeometry plainFloor(float half = 10) {
    NavGeometry g;
    g.addFloor(-half, -half, half, half);
    return g;
}

}  // namespace vorgo::test
