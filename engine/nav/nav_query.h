// Point and path queries on one navigation mesh.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_mesh.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace vorgo {

enum class NavPathStatus : std::uint8_t {
    None,      // start or end not near the mesh
    Partial,   // the end cannot be reached: the path stops at the nearest reachable point
    Complete,
};

struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<Vec3> corners;  // start, turning points, end (all on the mesh)
    float length() const;
};

/// Half size of the box searched around a point for the nearest mesh point.
inline constexpr Vec3 kNavDefaultSearchExtents{2.0f, 4.0f, 2.0f};

/// Not thread-safe (Detour keeps a node pool per query): one per thread.
/// Keeps the mesh alive while it exists.
class NavQuery {
public:
    explicit NavQuery(std::shared_ptr<const NavMesh> mesh, int maxNodes = 4096);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    /// False when the mesh is null or Detour could not set up the query.
    bool valid() const { return query_ != nullptr; }
    const std::shared_ptr<const NavMesh>& mesh() const { return mesh_; }

    /// Nearest point of the mesh within the box of half size `extents` around p.
    std::optional<Vec3> nearestPoint(Vec3 p, Vec3 extents = kNavDefaultSearchExtents) const;
    /// True when p lies over the mesh (within `horizontal` of its edge) and at most
    /// `vertical` above or below its surface.
    bool isOnMesh(Vec3 p, float horizontal = 0.1f, float vertical = 0.5f) const;
    /// Straight path between the mesh points nearest to from and to.
    NavPath findPath(Vec3 from, Vec3 to, Vec3 extents = kNavDefaultSearchExtents) const;
    /// Length of a complete path; nullopt when `to` cannot be reached.
    std::optional<float> pathLength(Vec3 from, Vec3 to,
                                    Vec3 extents = kNavDefaultSearchExtents) const;

    /// Backend access for the nav module's own classes.
    dtNavMeshQuery* detour() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    std::shared_ptr<const NavMesh> mesh_;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace vorgo
