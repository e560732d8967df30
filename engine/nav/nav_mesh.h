// A baked navigation mesh: one Detour tile built from a triangle soup.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_settings.h"

class dtNavMesh;

namespace vorgo {

/// Polygon flag set on every walkable polygon. Detour's default filter skips
/// polygons without flags, so it must never be zero.
constexpr std::uint16_t kNavFlagWalk = 0x01;

/// Immutable once baked; shared (read-only) by queries, agent worlds and the
/// bake cache. Free it only after every NavQuery and NavWorld using it.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Hash of the geometry and settings it was baked from (see navBakeKey).
    std::uint64_t key() const { return key_; }
    const NavMeshSettings& settings() const { return settings_; }
    int polygonCount() const;
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    /// Detail triangles of the surface, three corners each (for debug drawing and tests).
    std::vector<Vec3> surfaceTriangles() const;
    /// The tile as Detour stores it: what the file cache writes.
    std::vector<std::uint8_t> tileData() const;

    /// Backend access for the nav module's own classes.
    const dtNavMesh* detour() const { return mesh_; }

    /// Takes a Detour tile blob (as from tileData()); nullptr when it is not one.
    static std::unique_ptr<NavMesh> fromTileData(const std::uint8_t* data, std::size_t size,
                                                 std::uint64_t key, const NavMeshSettings& settings);

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    std::uint64_t key_ = 0;
    NavMeshSettings settings_;
};

struct NavBakeResult {
    std::shared_ptr<const NavMesh> mesh;  // null on failure
    std::string error;                    // why it failed; empty on success
    bool fromCache = false;
    explicit operator bool() const { return mesh != nullptr; }
};

/// Bakes without any cache. Deterministic: the same input gives the same tile.
/// Fails (never crashes) on empty or malformed geometry, bad settings, or
/// geometry without any walkable surface.
NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings = {});

/// Stable 64-bit hash of everything that decides the bake result.
std::uint64_t navBakeKey(const NavGeometry& geometry, const NavMeshSettings& settings);

}  // namespace vorgo
