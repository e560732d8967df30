/*
 * Turns each solid, active collider that no rigidbody carries into world-space geometry for the
 * sink. The collider builds its shape for the object's scale, the object's pose places it, and the
 * shape's type decides between the box and the triangle callback. Either callback may be left
 * empty, and its shapes are then skipped.
 */
#include "engine/physics/static_geometry.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"

namespace vorgo {

namespace {

bool onABody(const GameObject& o) {
    // The parents count too: a collider on a child moves with a body further up.
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->getComponent<Rigidbody>()) return true;
    return false;
}

} // namespace

void collectStaticGeometry(World& world, const StaticGeometrySink& sink) {
    for (ShapeCollider* c : world.findComponents<ShapeCollider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || onABody(c->gameObject())) continue;
        const Transform& t = c->transform();
        Vec3 s = t.lossyScale();
        // A mirrored object has negative scale parts; sizes need their absolute values.
        Vec3 sc{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        std::optional<phys::ColliderShape> shape = c->shape(sc);
        if (!shape) continue;
        Quat rot = t.rotation() * c->shapeRotation();
        // Only the object's rotation turns the centre offset; the shape's own rotation turns the
        // shape about that centre. An unrotated object at (5, 0, 0) with scale 2 and centre (0, 1,
        // 0) gives (5, 2, 0).
        Vec3 origin = t.position() + t.rotation() * scale(sc, c->center);
        auto toWorld = [&](Vec3 local) { return origin + rot * local; };
        if (auto* b = std::get_if<phys::BoxShape>(&*shape)) {
            if (sink.box) sink.box(origin, b->halfExtents, rot);
        } else if (auto* sp = std::get_if<phys::SphereShape>(&*shape)) {
            if (sink.box) sink.box(origin, Vec3{1, 1, 1} * sp->radius, rot);
        } else if (auto* cap = std::get_if<phys::CapsuleShape>(&*shape)) {
            if (sink.box) sink.box(origin, {cap->radius, cap->height * 0.5f, cap->radius}, rot);
        } else if (auto* m = std::get_if<phys::MeshShape>(&*shape)) {
            if (!sink.triangle) continue;
            // One or two indices left over at the end are ignored: 7 indices give two triangles.
            for (size_t i = 0; i + 2 < m->indices.size(); i += 3)
                sink.triangle(toWorld(m->vertices[m->indices[i]]), toWorld(m->vertices[m->indices[i + 1]]),
                              toWorld(m->vertices[m->indices[i + 2]]));
        } else if (auto* f = std::get_if<phys::HeightFieldShape>(&*shape)) {
            if (!sink.triangle) continue;
            // Heights lie row by row along x, so a step in z skips countX entries.
            auto at = [&](int x, int z) {
                return toWorld({float(x) * f->spacingX, f->heights[size_t(z) * size_t(f->countX) + size_t(x)],
                                float(z) * f->spacingZ});
            };
            // Split along the diagonal from (x + 1, z) to (x, z + 1), as the collision surface is.
            for (int z = 0; z + 1 < f->countZ; ++z)
                for (int x = 0; x + 1 < f->countX; ++x) {
                    sink.triangle(at(x, z), at(x, z + 1), at(x + 1, z));
                    sink.triangle(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1));
                }
        }
    }
}

} // namespace vorgo
