// Bake settings of a navigation mesh, in metres and degrees, and their
// conversion to the voxel units Recast works in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorgo {

/// Human-sized defaults. Distances in metres, slope in degrees. The detail
/// values are in cells (sample distance) and cell heights (max error), the way
/// level designers usually think of them.
struct NavMeshSettings {
    float agentHeight = 2.0f;
    float agentRadius = 0.6f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float regionMinSize = 8.0f;     // cells along one side of the smallest kept region
    float regionMergeSize = 20.0f;  // cells along one side below which regions merge
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;      // cells
    int vertsPerPoly = 6;
    float detailSampleDist = 6.0f;  // cells, at least 1
    float detailMaxError = 1.0f;    // cell heights

    bool operator==(const NavMeshSettings&) const = default;
};

/// The same settings in Recast's units: voxel counts and scaled distances.
struct NavVoxelSettings {
    int walkableHeight = 0;  // cells, rounded up so agents never fit under too low a ceiling
    int walkableClimb = 0;   // cells, rounded down so agents never climb more than allowed
    int walkableRadius = 0;  // cells, rounded up so agents keep their distance from walls
    int maxEdgeLen = 0;      // cells
    float maxSimplificationError = 0;
    int minRegionArea = 0;   // cells squared
    int mergeRegionArea = 0; // cells squared
    int maxVertsPerPoly = 0;
    float detailSampleDist = 0;      // metres
    float detailSampleMaxError = 0;  // metres
};

/// Why the settings cannot be baked, or nullopt when they can.
std::optional<std::string> validate(const NavMeshSettings& settings);

NavVoxelSettings toVoxels(const NavMeshSettings& settings);

}  // namespace vorgo
