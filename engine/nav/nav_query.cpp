/*
 * Answers nearest-point and path questions on one NavMesh through a Detour query object. The
 * constructor sets up that object and a filter; if it cannot, query_ stays null and the queries
 * return an empty result. A path is found in steps: both ends are snapped to the mesh, a chain of
 * polygons is searched between them, and that chain is pulled tight into corners.
 */
#include "engine/nav/nav_query.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace vorgo {

namespace {

// Longest polygon chain kept. A route that needs more is cut off and reported as Partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

}  // namespace

// Zero for a path with fewer than two corners, which includes a failed one.
float NavPath::length() const {
    float sum = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

NavQuery::NavQuery(std::shared_ptr<const NavMesh> mesh, int maxNodes)
    : mesh_(std::move(mesh)), filter_(std::make_unique<dtQueryFilter>()) {
    // Accepts polygons with at least one flag set; a polygon whose flags are zero still fails this
    // test.
    filter_->setIncludeFlags(0xffff);
    filter_->setExcludeFlags(0);
    if (!mesh_) return;
    // Detour keeps node indices in 16 bits.
    maxNodes = maxNodes < 1 ? 1 : (maxNodes > 65535 ? 65535 : maxNodes);
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    if (q && dtStatusSucceed(q->init(mesh_->detour(), maxNodes))) {
        query_ = q;
    } else {
        dtFreeNavMeshQuery(q);
    }
}

// This body runs before the members are destroyed, so the query is gone before its hold on the
// mesh is released.
NavQuery::~NavQuery() { dtFreeNavMeshQuery(query_); }

std::optional<Vec3> NavQuery::nearestPoint(Vec3 p, Vec3 extents) const {
    if (!query_) return std::nullopt;
    const float center[3] = {p.x, p.y, p.z};
    const float half[3] = {extents.x, extents.y, extents.z};
    float nearest[3];
    dtPolyRef ref = 0;
    // Success with a zero reference means nothing lies inside the box.
    if (dtStatusFailed(query_->findNearestPoly(center, half, filter_.get(), &ref, nearest)) || !ref)
        return std::nullopt;
    return Vec3{nearest[0], nearest[1], nearest[2]};
}

bool NavQuery::isOnMesh(Vec3 p, float horizontal, float vertical) const {
    if (!query_) return false;
    const float center[3] = {p.x, p.y, p.z};
    const float half[3] = {horizontal, vertical, horizontal};
    float nearest[3];
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(center, half, filter_.get(), &ref, nearest)) || !ref)
        return false;
    const float dx = nearest[0] - p.x, dz = nearest[2] - p.z;
    // The box is only the search range; the horizontal limit is a circle. With 0.1, a point off
    // the edge by 0.07 in x and 0.08 in z fails, as 0.0113 exceeds 0.01.
    return dx * dx + dz * dz <= horizontal * horizontal && std::abs(nearest[1] - p.y) <= vertical;
}

// The status starts as None and is set only at the end, so each early return reports no path and
// has no corners.
NavPath NavQuery::findPath(Vec3 from, Vec3 to, Vec3 extents) const {
    NavPath out;
    if (!query_) return out;
    const float half[3] = {extents.x, extents.y, extents.z};
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    float start[3], end[3];
    dtPolyRef startRef = 0, endRef = 0;
    if (dtStatusFailed(query_->findNearestPoly(a, half, filter_.get(), &startRef, start)) || !startRef)
        return out;
    if (dtStatusFailed(query_->findNearestPoly(b, half, filter_.get(), &endRef, end)) || !endRef)
        return out;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    dtStatus st = query_->findPath(startRef, endRef, start, end, filter_.get(), polys.data(), &npolys,
                                   kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return out;
    // Detour can report success for a search that ran out of nodes or buffer, so the detail bits
    // are checked as well as the last polygon.
    const bool reached = polys[npolys - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT) &&
                         !dtStatusDetail(st, DT_OUT_OF_NODES) && !dtStatusDetail(st, DT_BUFFER_TOO_SMALL);
    // A partial path ends at the point of its last polygon nearest to the goal.
    if (polys[npolys - 1] != endRef)
        query_->closestPointOnPoly(polys[npolys - 1], b, end, nullptr);

    std::vector<float> pts(kMaxCorners * 3);
    int npts = 0;
    if (dtStatusFailed(query_->findStraightPath(start, end, polys.data(), npolys, pts.data(), nullptr,
                                                nullptr, &npts, kMaxCorners)))
        return out;
    out.corners.reserve(std::size_t(npts));
    for (int i = 0; i < npts; ++i) out.corners.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
    out.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
    return out;
}

std::optional<float> NavQuery::pathLength(Vec3 from, Vec3 to, Vec3 extents) const {
    NavPath path = findPath(from, to, extents);
    // A partial path ends somewhere other than the goal, so its length would pass for a distance
    // it does not measure.
    if (path.status != NavPathStatus::Complete) return std::nullopt;
    return path.length();
}

}  // namespace vorgo
