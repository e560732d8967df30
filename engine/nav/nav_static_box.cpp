/*
 * Turns each enabled box component of a world into one oriented world-space box for the bake, and
 * registers the component's two fields by name.
 */
#include "engine/nav/nav_static_box.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

NavGeometry collectNavStaticBoxes(World& world) {
    NavGeometry g;
    for (NavStaticBox* b : world.findComponents<NavStaticBox>()) {
        if (!b->enabled()) continue;
        const Transform& t = b->transform();
        const Vec3 s = t.lossyScale();
        // A mirrored object has a negative scale, so the extents are made positive: size 2 at
        // scale -3 gives half 3.
        const Vec3 half{std::abs(b->size.x * s.x) / 2, std::abs(b->size.y * s.y) / 2, std::abs(b->size.z * s.z) / 2};
        g.addBox(t.transformPoint(b->center), half, t.rotation());
    }
    return g;
}

namespace {
const Registration reg = registerComponent<NavStaticBox>("NavStaticBox", [](auto& t) {
    t.field("center", &NavStaticBox::center);
    t.field("size", &NavStaticBox::size);
});
} // namespace

} // namespace vorgo
