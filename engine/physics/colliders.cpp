/*
 * Turns collider components into scaled physics shapes and answers closest-point and
 * terrain-height queries from those same shapes. A shape holds its size with the scale already
 * applied, but neither the center offset nor the rotation, so each query adds these itself:
 * subtract the origin, undo the rotation, ask the geometry functions, then go back. Queries build
 * their shape anew from the current fields and transform. Activation and deactivation hand the
 * collider to the physics system and take it back, and static registrations at the end bind the
 * scene fields.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics_system.h"

namespace vorgo {

namespace {
// The sign of a mirrored scale is dropped, so (-2, 1, 1) counts as (2, 1, 1) and extents stay
// positive.
Vec3 absScaleOf(const Transform& t) {
    Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float maxOf(float a, float b, float c) { return std::max({a, b, c}); }
} // namespace

// ---- ShapeCollider ----

ShapeCollider::~ShapeCollider() {
    if (system_) system_->forget(*this);
}

void ShapeCollider::onActivate() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->attach(*this);
}

void ShapeCollider::onDeactivate() {
    // Goes through the stored system_, so the collider leaves the system it is held by; null means
    // there is nothing to leave.
    if (system_) system_->detach(*this);
}

void ShapeCollider::onRemove() {
    // Looked up through the world instead of system_, so this does not depend on the collider
    // being attached.
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->dropIgnores(*this);
}

// Returns the position itself when there is no shape, and also when the point lies inside a solid
// one. A sphere of radius 0.5 at scale 2 with its origin at (10, 0, 0) maps (13, 0, 0) to local
// (3, 0, 0), clips it to (1, 0, 0) and returns (11, 0, 0).
Vec3 ShapeCollider::ClosestPoint(Vec3 position) const {
    const Transform& t = transform();
    Vec3 sc = absScaleOf(t);
    std::optional<phys::ColliderShape> s = shape(sc);
    if (!s) return position;
    Quat rot = t.rotation() * shapeRotation();
    // The center lies in the object's axes, so it takes the object's rotation alone;
    // shapeRotation() turns the shape about that center without moving it.
    Vec3 origin = t.position() + t.rotation() * scale(sc, center);
    Vec3 local = rot.conjugate() * (position - origin);
    std::optional<Vec3> q = std::visit(
        [&](const auto& shape) -> std::optional<Vec3> {
            using S = std::decay_t<decltype(shape)>;
            // The last branch takes whatever type is left, so a new shape type needs its own
            // branch before it.
            if constexpr (std::is_same_v<S, phys::BoxShape>) return phys::geometry::closestOnBox(shape, local);
            else if constexpr (std::is_same_v<S, phys::SphereShape>) return phys::geometry::closestOnSphere(shape, local);
            else if constexpr (std::is_same_v<S, phys::CapsuleShape>) return phys::geometry::closestOnCapsule(shape, local);
            else if constexpr (std::is_same_v<S, phys::MeshShape>) return phys::geometry::closestOnMesh(shape, local);
            else return phys::geometry::closestOnHeightField(shape, local);
        },
        *s);
    return q ? origin + rot * *q : position;
}

// ---- shapes ----

std::optional<phys::ColliderShape> BoxCollider::shape(Vec3 sc) const {
    Vec3 half = scale(sc, Vec3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) * 0.5f;
    // Written as a negated test so that NaN sizes are rejected along with zero ones.
    if (!(half.x > 0 && half.y > 0 && half.z > 0)) return std::nullopt;
    return phys::BoxShape{half};
}

std::optional<phys::ColliderShape> SphereCollider::shape(Vec3 sc) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    float r = radius * maxOf(sc.x, sc.y, sc.z);
    if (!(r > 0)) return std::nullopt;
    return phys::SphereShape{r};
}

std::optional<phys::ColliderShape> CapsuleCollider::shape(Vec3 sc) const {
    int axis = std::clamp(direction, 0, 2);
    float along = axis == 0 ? sc.x : axis == 1 ? sc.y : sc.z;
    // The cross-section must stay round, so the larger of the two scales square to the axis sets
    // the radius.
    float across = axis == 0 ? std::max(sc.y, sc.z) : axis == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
    float r = radius * across;
    if (!(r > 0)) return std::nullopt;
    // The height never drops below the two caps. With radius 0.5, height 2, direction 1 and scale
    // (3, 1, 1), r is 1.5 and the height becomes 3, which is a sphere.
    return phys::CapsuleShape{r, std::max(height * along, 2 * r)};
}

// Our capsules stand along y; turn them onto the chosen axis.
Quat CapsuleCollider::shapeRotation() const {
    if (direction == 0) return Quat::angleAxis(-90, {0, 0, 1});
    if (direction == 2) return Quat::angleAxis(90, {1, 0, 0});
    return {};
}

// Every index must be below the number of vertices, since closestOnMesh looks vertices up with
// them directly.
void MeshCollider::setTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // The shape key holds no triangles, so this count is what makes it differ after new ones are
    // set.
    ++version_;
}

std::optional<phys::ColliderShape> MeshCollider::shape(Vec3 sc) const {
    if (indices_.size() < 3) return std::nullopt;
    phys::MeshShape m;
    m.vertices.reserve(vertices_.size());
    // Scaling goes into the copy; vertices_ stays in unscaled local axes.
    for (Vec3 v : vertices_) m.vertices.push_back(scale(sc, v));
    m.indices = indices_;
    return m;
}

// ---- terrain ----

void TerrainCollider::setHeights(int res, std::vector<float> h) {
    resolution = res;
    heights = std::move(h);
    // Samples are not part of the shape key, so new heights at the same resolution show only
    // through this count.
    ++version_;
}

std::optional<phys::HeightFieldShape> TerrainCollider::field(Vec3 sc) const {
    // At least two samples a side are needed to span one cell, which also keeps n - 1 from being
    // zero below.
    int n = std::max(resolution, 2);
    if (!heights.empty() && heights.size() != size_t(n) * size_t(n)) return std::nullopt;
    phys::HeightFieldShape f;
    f.countX = f.countZ = n;
    // n samples bound n - 1 cells: a size of 100 with 5 samples gives a spacing of 25.
    f.spacingX = size.x * sc.x / float(n - 1);
    f.spacingZ = size.z * sc.z / float(n - 1);
    if (!(f.spacingX > 0 && f.spacingZ > 0)) return std::nullopt;
    f.heights.assign(size_t(n) * size_t(n), 0.0f);
    // A sample of 0.5 with size.y 10 and scale 2 becomes 10. With no samples the zero fill above
    // stands, giving flat ground.
    for (size_t i = 0; i < heights.size(); ++i) f.heights[i] = heights[i] * size.y * sc.y;
    return f;
}

std::optional<phys::ColliderShape> TerrainCollider::shape(Vec3 sc) const {
    auto f = field(sc);
    if (!f) return std::nullopt;
    return phys::ColliderShape{std::move(*f)};
}

std::optional<float> TerrainCollider::heightAt(float x, float z) const {
    const Transform& t = transform();
    Vec3 sc = absScaleOf(t);
    auto f = field(sc);
    if (!f) return std::nullopt;
    Quat rot = t.rotation();
    Vec3 origin = t.position() + rot * scale(sc, center);
    // The column is entered at the origin's own height, so local x and z match the world column
    // when the terrain is turned only about y.
    Vec3 local = rot.conjugate() * (Vec3{x, origin.y, z} - origin);
    auto h = phys::geometry::heightFieldHeight(*f, local.x, local.z);
    if (!h) return std::nullopt;
    return (origin + rot * Vec3{local.x, *h, local.z}).y;
}

float TerrainCollider::SampleHeight(Vec3 p) const {
    const Transform& t = transform();
    Vec3 sc = absScaleOf(t);
    auto f = field(sc);
    if (!f) return 0;
    Quat rot = t.rotation();
    Vec3 origin = t.position() + rot * scale(sc, center);
    Vec3 local = rot.conjugate() * (p - origin);
    // Outside the field the edge holds.
    float x = clamp(local.x, 0, f->spacingX * float(f->countX - 1));
    float z = clamp(local.z, 0, f->spacingZ * float(f->countZ - 1));
    float h = phys::geometry::heightFieldHeight(*f, x, z).value_or(0);
    // Measured from the object's y, so a center offset counts: a surface at world height 12 on an
    // object at 5 gives 7.
    return (origin + rot * Vec3{x, h, z}).y - t.position().y;
}

// ---- registration ----

namespace {
// Mesh and terrain pass withCenter as false, which keeps center out of their registered fields
// although the code still applies it.
template <class T, class B>
void shapeFields(B& t, bool withCenter = true) {
    t.template field<bool>("isTrigger", &T::isTrigger);
    if (withCenter) t.template field<Vec3>("center", &T::center);
}

const Registration boxReg = registerComponent<BoxCollider>("BoxCollider", [](auto& t) {
    shapeFields<BoxCollider>(t);
    t.field("size", &BoxCollider::size);
});

const Registration sphereReg = registerComponent<SphereCollider>("SphereCollider", [](auto& t) {
    shapeFields<SphereCollider>(t);
    t.field("radius", &SphereCollider::radius);
});

const Registration capsuleReg = registerComponent<CapsuleCollider>("CapsuleCollider", [](auto& t) {
    shapeFields<CapsuleCollider>(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
});

// Triangles have no field here; they come from setTriangles.
const Registration meshReg = registerComponent<MeshCollider>("MeshCollider", [](auto& t) {
    shapeFields<MeshCollider>(t, false);
});

const Registration terrainReg = registerComponent<TerrainCollider>("TerrainCollider", [](auto& t) {
    shapeFields<TerrainCollider>(t, false);
    t.field("size", &TerrainCollider::size);
    t.field("resolution", &TerrainCollider::resolution);
    t.field("heights", &TerrainCollider::heights);
});
} // namespace

} // namespace vorgo
