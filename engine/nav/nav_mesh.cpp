/*
 * Turns a triangle soup into one Detour tile and wraps it in a NavMesh that can be read back. A
 * bake first validates its input, then runs it through Recast's stages in a fixed order: height
 * field, walkable filters, regions, contours, polygons and detail mesh. The result is serialised
 * to a tile blob, and fromTileData() builds the mesh from that, so fresh bakes and stored blobs
 * share one way in. The bake and navBakeKey() both use recastTriangles(), so the key describes
 * exactly the triangle order that is baked. The NavMesh accessors read tile slot 0, the only one a
 * bake fills.
 */
#include "engine/nav/nav_mesh.h"

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace vorgo {

namespace {

// Bump when the bake pipeline changes so cached tiles of the old one are not reused.
constexpr std::uint64_t kBakeFormat = 1;
// Keeps a broken level from asking for gigabytes of voxels.
constexpr long long kMaxCells = 4096LL * 4096LL;

// Collects Recast's warnings and errors during one bake so that failure() can append them to the
// result's error text.
class BakeContext : public rcContext {
public:
    BakeContext() : rcContext(true) {}
    std::string log;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress messages arrive on successful stages too and would bury the reason for a
        // failure.
        if (category == RC_LOG_PROGRESS) return;
        if (!log.empty()) log += "; ";
        log.append(msg, std::size_t(len));
    }
};

// Recast objects come from Recast's own allocator and must go back through the matching free
// function, not delete. The overloads let one deleter serve each type the bake holds, so an early
// return releases whatever was built so far.
struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RcPtr = std::unique_ptr<T, RcDeleter>;

NavBakeResult failure(std::string why, const BakeContext* ctx = nullptr) {
    NavBakeResult r;
    r.error = std::move(why);
    if (ctx && !ctx->log.empty()) r.error += " (" + ctx->log + ")";
    return r;
}

// Returns the reason the soup cannot be baked, or nullopt. Recast indexes the vertex array without
// range checks, so this must run before any triangle reaches it.
std::optional<std::string> validateGeometry(const NavGeometry& g) {
    if (g.vertices.empty() || g.indices.empty()) return "geometry is empty";
    if (g.indices.size() % 3 != 0) return "index count is not a multiple of three";
    for (std::uint32_t i : g.indices)
        if (i >= g.vertices.size()) return "index " + std::to_string(i) + " is out of range";
    for (const Vec3& v : g.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "geometry has a non-finite vertex";
    // Recast counts in int and addresses coordinates as index * 3, so the vertex limit is a third
    // of INT32_MAX. This also keeps each valid index unchanged when recastTriangles() converts it
    // to int.
    if (g.vertices.size() > std::size_t(INT32_MAX / 3) || g.indices.size() > std::size_t(INT32_MAX))
        return "geometry is too large";
    return std::nullopt;
}

// Recast marks a triangle walkable when cross(b - a, c - a) points up, which is
// our clockwise front face; counter-clockwise sources get two corners swapped.
std::vector<int> recastTriangles(const NavGeometry& g) {
    std::vector<int> tris(g.indices.begin(), g.indices.end());
    // Corners 0, 1, 2 become 0, 2, 1, which turns the normal round without moving the triangle.
    if (g.frontFace == FrontFace::CounterClockwise)
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
    return tris;
}

// Running hash in the FNV-1a manner: xor in a byte, then multiply. The result depends on the order
// of the calls, so reordering them changes every key.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f32(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 bake the same
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        bytes(&bits, sizeof bits);
    }
};

// A mesh initialised from a single tile blob keeps it in slot 0. Callers still test the header,
// which is null in an empty slot.
const dtMeshTile* firstTile(const dtNavMesh* mesh) { return mesh->getTile(0); }

}  // namespace

// Also frees the tile blob, which the mesh owns through DT_TILE_FREE_DATA.
NavMesh::~NavMesh() { dtFreeNavMesh(mesh_); }

int NavMesh::polygonCount() const {
    const dtMeshTile* tile = firstTile(mesh_);
    return tile && tile->header ? tile->header->polyCount : 0;
}

Vec3 NavMesh::boundsMin() const {
    const dtMeshTile* tile = firstTile(mesh_);
    if (!tile || !tile->header) return {};
    const float* b = tile->header->bmin;
    return {b[0], b[1], b[2]};
}

Vec3 NavMesh::boundsMax() const {
    const dtMeshTile* tile = firstTile(mesh_);
    if (!tile || !tile->header) return {};
    const float* b = tile->header->bmax;
    return {b[0], b[1], b[2]};
}

std::vector<Vec3> NavMesh::surfaceTriangles() const {
    std::vector<Vec3> out;
    const dtMeshTile* tile = firstTile(mesh_);
    if (!tile || !tile->header) return out;
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Off-mesh connections are links without a surface and have no entry in detailMeshes.
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        const dtPolyDetail& pd = tile->detailMeshes[i];
        for (int j = 0; j < pd.triCount; ++j) {
            // Each detail triangle takes four bytes: three corner indices and one byte of edge
            // flags.
            const unsigned char* t = &tile->detailTris[(pd.triBase + j) * 4];
            for (int k = 0; k < 3; ++k) {
                // Indices below vertCount name the polygon's own corners, higher ones its extra
                // detail vertices. With vertCount 4 and vertBase 10, index 2 is the polygon's
                // third corner and index 5 is detail vertex 11.
                const float* v = t[k] < poly.vertCount
                                     ? &tile->verts[poly.verts[t[k]] * 3]
                                     : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
                out.push_back({v[0], v[1], v[2]});
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> NavMesh::tileData() const {
    const dtMeshTile* tile = firstTile(mesh_);
    if (!tile || !tile->data) return {};
    return {tile->data, tile->data + tile->dataSize};
}

// The key and settings are stored as passed and not compared with the blob, so the caller must
// give those it was baked with. The input is copied and stays the caller's.
std::unique_ptr<NavMesh> NavMesh::fromTileData(const std::uint8_t* data, std::size_t size,
                                               std::uint64_t key, const NavMeshSettings& settings) {
    if (!data || size < sizeof(dtMeshHeader) || size > std::size_t(INT32_MAX)) return nullptr;
    // Detour will release this buffer with dtFree, so it has to come from dtAlloc.
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(size), DT_ALLOC_PERM));
    if (!copy) return nullptr;
    std::memcpy(copy, data, size);
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(copy, int(size), DT_TILE_FREE_DATA))) {
        // A failed init has not taken over the copy, so it is freed here. Both free functions
        // accept null.
        dtFree(copy);
        dtFreeNavMesh(mesh);
        return nullptr;
    }
    std::unique_ptr<NavMesh> out(new NavMesh);
    out->mesh_ = mesh;
    out->key_ = key;
    out->settings_ = settings;
    return out;
}

// Each setting that affects the bake must be hashed here; one left out would let a cache return a
// mesh baked with a different value. Vertex and triangle order count too, so the same surface
// listed differently gets another key.
std::uint64_t navBakeKey(const NavGeometry& g, const NavMeshSettings& s) {
    Fnv f;
    f.u64(kBakeFormat);
    for (float v : {s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope, s.cellSize,
                    s.cellHeight, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                    s.edgeMaxError, s.detailSampleDist, s.detailMaxError})
        f.f32(v);
    f.u64(std::uint64_t(s.vertsPerPoly));
    f.u64(g.vertices.size());
    for (const Vec3& v : g.vertices) {
        f.f32(v.x);
        f.f32(v.y);
        f.f32(v.z);
    }
    // Hash the canonical (clockwise) order so both conventions of one soup share a key.
    std::vector<int> tris = recastTriangles(g);
    f.u64(tris.size());
    f.bytes(tris.data(), tris.size() * sizeof(int));
    return f.h;
}

NavBakeResult bakeNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
    if (auto bad = validate(settings)) return failure("bad settings: " + *bad);
    if (auto bad = validateGeometry(geometry)) return failure(*bad);

    // Settings are in world units, Recast mostly wants whole cells: an agent height of 2.0 with
    // cellHeight 0.2 becomes 10. The validation above ensures that these conversions fit an int.
    const NavVoxelSettings vox = toVoxels(settings);
    const int nverts = int(geometry.vertices.size());
    const int ntris = int(geometry.indices.size() / 3);
    std::vector<float> verts;
    verts.reserve(geometry.vertices.size() * 3);
    for (const Vec3& v : geometry.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris = recastTriangles(geometry);

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    cfg.walkableHeight = vox.walkableHeight;
    cfg.walkableClimb = vox.walkableClimb;
    cfg.walkableRadius = vox.walkableRadius;
    cfg.maxEdgeLen = vox.maxEdgeLen;
    cfg.maxSimplificationError = vox.maxSimplificationError;
    cfg.minRegionArea = vox.minRegionArea;
    cfg.mergeRegionArea = vox.mergeRegionArea;
    cfg.maxVertsPerPoly = vox.maxVertsPerPoly;
    cfg.detailSampleDist = vox.detailSampleDist;
    cfg.detailSampleMaxError = vox.detailSampleMaxError;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Rasterising rounds a surface up to the next cell top, a whole cell for
    // floors on the grid. Starting the grid half a cell low and lowering the
    // result by as much puts the mesh within half a cell of the real floor.
    const float lift = 0.5f * settings.cellHeight;
    // With cellHeight 0.2 and a floor at 0, the grid starts at -0.1 and the floor fills the first
    // cell, whose top is 0.1. Taking off the lift of 0.1 at the end gives 0 again.
    cfg.bmin[1] -= lift;
    // The cell counts are rounded to nearest, so a soup narrower than half a cell gets 0 and is
    // rejected below.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return failure("geometry has no horizontal extent");
    // The product is taken in 64 bits because two large int sides could overflow. A grid of 5000
    // by 3000 passes, 5000 by 4000 does not.
    if (1LL * cfg.width * cfg.height > kMaxCells) return failure("geometry is too large for one tile");
    // Spans keep their heights in a small bit field and Recast clamps what exceeds it, which would
    // flatten the top of the level.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= float(RC_SPAN_MAX_HEIGHT))
        return failure("geometry is too tall for the cell height");

    BakeContext ctx;
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return failure("could not create the height field", &ctx);

    // Zero means not walkable. The next call only marks triangles within the slope limit; steeper
    // ones keep the zero but are still rasterised as obstacles.
    std::vector<unsigned char> areas(std::size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return failure("could not rasterize the triangles", &ctx);

    // Order matters: this filter makes low obstacles such as kerbs walkable again and would undo
    // the ledge filter if it ran after it. The other two remove spans beside drops higher than the
    // climb and spans without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failure("could not build the compact height field", &ctx);
    solid.reset();
    // Pulls the walkable area back from walls and edges by the agent's radius, so paths are valid
    // for its centre. It must come before the distance field and regions, which are built from
    // what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return failure("could not erode the walkable area", &ctx);
    if (!rcBuildDistanceField(&ctx, *chf)) return failure("could not build the distance field", &ctx);
    // Regions grow from the distance field, so that has to exist first. The border size is 0
    // because a single tile has no neighbours to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failure("could not build regions", &ctx);

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return failure("could not build contours", &ctx);
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return failure("could not build the polygon mesh", &ctx);
    // Recast counts an empty mesh as success, so it has to be caught here.
    if (pmesh->npolys == 0) return failure("no walkable surface in the geometry");
    if (pmesh->nverts >= 0xffff) return failure("too many navigation mesh vertices for one tile");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return failure("could not build the detail mesh", &ctx);

    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's walkable mark is replaced by Detour area 0. This loop has to run before the
        // tile is created, which copies areas and flags.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = kNavFlagWalk;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent's sizes in world units, not the cell counts used in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    // Detail vertices are world-space floats and are lowered one by one. Polygon vertices are cell
    // offsets from bmin, so lowering the bounds below moves them as well. Doing only one of the
    // two would pull both surfaces apart.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= lift;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.bmin[1] -= lift;
    params.bmax[1] -= lift;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return failure("could not create the Detour tile");
    auto mesh = NavMesh::fromTileData(data, std::size_t(size), navBakeKey(geometry, settings), settings);
    // fromTileData() made its own copy, so the blob is released whether or not that worked.
    dtFree(data);
    if (!mesh) return failure("could not initialise the Detour mesh");
    NavBakeResult ok;
    ok.mesh = std::move(mesh);
    return ok;
}

}  // namespace vorgo
