// Collider components. Each takes its object's layer and scale. A collider with a
// Rigidbody on its object or above is part of that body; one without is static (moved
// only by its transform), except trigger volumes, which the physics treats as kinematic.
// Two colliders without a body meet (as triggers) only once one of them has been moved,
// unless both are triggers.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/core/collision.h"
#include "engine/physics/physics_types.h"

namespace vorgo {

class PhysicsSystem;
class Rigidbody;

class ShapeCollider : public Collider {
public:
    ~ShapeCollider() override;

    Vec3 center; // in the object's local axes

    Vec3 ClosestPoint(Vec3 position) const override;
    // The body this collider belongs to while it is in the physics world.
    Rigidbody* attachedRigidbody() const override { return body_; }

    // The shape at the given scale, in the collider's frame; none when degenerate.
    virtual std::optional<phys::ColliderShape> shape(Vec3 scale) const = 0;
    // Rotation of the shape's frame in the object's axes.
    virtual Quat shapeRotation() const { return {}; }
    // Meshes and terrains carry no inside and need no body.
    virtual bool staticOnly() const { return false; }

    void onActivate() override;
    void onDeactivate() override;
    void onRemove() override;

protected:
    // What the built shape was made from; a change rebuilds it.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shapeKey() const = 0;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    phys::ColliderId id_;
    phys::BodyId ownBody_; // the kinematic body of a trigger without a rigidbody
    Rigidbody* body_ = nullptr;
    ShapeKey builtKey_{};
    Vec3 builtScale_;
    bool builtTrigger_ = false;
    int builtLayer_ = 0;
    bool stationary_ = false; // without a body and not moved yet
    Vec3 lastPosition_;
    Quat lastRotation_;
};

class BoxCollider : public ShapeCollider {
public:
    Vec3 size{1, 1, 1};
    std::optional<phys::ColliderShape> shape(Vec3 scale) const override;

protected:
    ShapeKey shapeKey() const override { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
};

class SphereCollider : public ShapeCollider {
public:
    float radius = 0.5f;
    std::optional<phys::ColliderShape> shape(Vec3 scale) const override;

protected:
    ShapeKey shapeKey() const override { return {center.x, center.y, center.z, radius}; }
};

class CapsuleCollider : public ShapeCollider {
public:
    float radius = 0.5f;
    float height = 2;  // caps included
    int direction = 1; // axis: 0 x, 1 y, 2 z
    std::optional<phys::ColliderShape> shape(Vec3 scale) const override;
    Quat shapeRotation() const override;

protected:
    ShapeKey shapeKey() const override { return {center.x, center.y, center.z, radius, height, float(direction)}; }
};

// Static triangles given by code, in the object's local axes.
class MeshCollider : public ShapeCollider {
public:
    void setTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    std::optional<phys::ColliderShape> shape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }

protected:
    ShapeKey shapeKey() const override { return {center.x, center.y, center.z, float(version_)}; }

private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    uint32_t version_ = 0;
};

// A height field over the object's local x and z: `resolution` by `resolution` samples
// (row by row along x, then z), each 0..1 of size.y, spread over size.x by size.z from the
// object's position.
class TerrainCollider : public ShapeCollider {
public:
    Vec3 size{100, 10, 100};
    int resolution = 2;
    std::vector<float> heights; // resolution * resolution values; empty: flat at 0

    // Height of the surface under a world position, relative to the terrain's own y
    // (0 outside the field).
    float SampleHeight(Vec3 worldPosition) const;
    // World height of the surface under (x, z); none outside.
    std::optional<float> heightAt(float x, float z) const;
    // Flat list of `resolution * resolution` heights, then a rebuild.
    void setHeights(int resolution, std::vector<float> heights);

    std::optional<phys::ColliderShape> shape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }

protected:
    ShapeKey shapeKey() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z, float(resolution), float(version_)};
    }

private:
    std::optional<phys::HeightFieldShape> field(Vec3 scale) const;
    uint32_t version_ = 0;
};

} // namespace vorgo
