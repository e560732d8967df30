#include "engine/nav/nav_settings.h"

#include <cmath>

namespace vorgo {

namespace {

// 2.0 / 0.2 comes out a hair above or below 10 in floats: round with a little
// slack so exact multiples stay exact.
constexpr float kSlack = 1e-4f;
int cellsUp(float metres, float cell) { return int(std::ceil(metres / cell - kSlack)); }
int cellsDown(float metres, float cell) { return int(std::floor(metres / cell + kSlack)); }

bool positive(float v) { return std::isfinite(v) && v > 0; }

constexpr float kMaxCells = 65535;
constexpr float kMaxRegionSide = 10000; // squared into an int

}  // namespace

std::optional<std::string> validate(const NavMeshSettings& s) {
    if (!positive(s.cellSize) || !positive(s.cellHeight))
        return "cell size and cell height must be positive";
    if (!positive(s.agentHeight)) return "agent height must be positive";
    if (!std::isfinite(s.agentRadius) || s.agentRadius < 0) return "agent radius must not be negative";
    if (!std::isfinite(s.agentMaxClimb) || s.agentMaxClimb < 0) return "max climb must not be negative";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "max slope must be in [0, 90)";
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > 6) return "vertices per polygon must be 3 to 6";
    if (!(s.regionMinSize >= 0 && s.regionMinSize <= kMaxRegionSide) ||
        !(s.regionMergeSize >= 0 && s.regionMergeSize <= kMaxRegionSide))
        return "region sizes must be from 0 to " + std::to_string(int(kMaxRegionSide)) + " cells";
    if (!(s.edgeMaxLength >= 0) || !(s.edgeMaxError >= 0) || !std::isfinite(s.edgeMaxError))
        return "edge limits must not be negative";
    // Recast builds the detail mesh from samples this many cells apart: closer than one cell
    // says nothing new, and 0 (which it documents as "no sampling") crashes its detail build.
    if (!(s.detailSampleDist >= 1) || !std::isfinite(s.detailSampleDist))
        return "detailSampleDist must be at least 1 cell";
    if (!(s.detailMaxError >= 0) || !std::isfinite(s.detailMaxError)) return "detailMaxError must not be negative";
    // Everything in cells must fit the library's integers.
    for (float cells : {s.agentHeight / s.cellHeight, s.agentMaxClimb / s.cellHeight, s.agentRadius / s.cellSize,
                        s.edgeMaxLength / s.cellSize})
        if (!(cells <= kMaxCells)) return "a distance is more than " + std::to_string(int(kMaxCells)) + " cells";
    if (toVoxels(s).walkableHeight < 3) return "agent height must be at least three cell heights";
    return std::nullopt;
}

NavVoxelSettings toVoxels(const NavMeshSettings& s) {
    NavVoxelSettings v;
    v.walkableHeight = cellsUp(s.agentHeight, s.cellHeight);
    v.walkableClimb = cellsDown(s.agentMaxClimb, s.cellHeight);
    v.walkableRadius = cellsUp(s.agentRadius, s.cellSize);
    v.maxEdgeLen = int(s.edgeMaxLength / s.cellSize + kSlack);
    v.maxSimplificationError = s.edgeMaxError;
    v.minRegionArea = int(s.regionMinSize * s.regionMinSize + kSlack);
    v.mergeRegionArea = int(s.regionMergeSize * s.regionMergeSize + kSlack);
    v.maxVertsPerPoly = s.vertsPerPoly;
    v.detailSampleDist = s.cellSize * s.detailSampleDist;
    v.detailSampleMaxError = s.cellHeight * s.detailMaxError;
    return v;
}

}  // namespace vorgo
