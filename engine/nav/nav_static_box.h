// A box of static level geometry for the navigation bake: its top is floor, its sides
// are walls. Scenes and tests that have no physics colliders describe the level with
// these; the physics module's static colliders come in through their own collector.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace vorgo {

class World;

class NavStaticBox : public Component {
public:
    Vec3 center{};          // in the object's own space
    Vec3 size{1, 1, 1};     // scaled by the object's scale
};

// Every NavStaticBox of an object active in the hierarchy, in world space.
NavGeometry collectNavStaticBoxes(World& world);

} // namespace vorgo
