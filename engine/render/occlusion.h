// A coarse picture of how near the big opaque boxes in a camera's view are, so that the
// renderer can leave out what lies wholly behind them (the grounds behind a shed's walls,
// the rooms behind a house's). A software rasteriser pays for every vertex and every tile
// a hidden item touches before its depth test throws the pixels away; this test costs a
// few hundred cells per item instead.
//
// Conservative by construction, so that no pixel changes: a cell counts as covered only
// when one face covers all of it, and then at that face's farthest depth in the cell; an
// item is hidden only when every cell its screen rectangle touches is covered nearer than
// its nearest corner. Faces are those the renderer draws: front faces only, unless the
// material is double-sided (seen from inside, a box hides nothing).
//
// Use: begin() per camera pass, addBox()/addPlane() for the occluders, then hidden() for
// each item. Plain CPU work, no GL.
#pragma once

#include <vector>

#include "engine/render/mat4.h"

namespace vorgo {

class OcclusionBuffer {
public:
    // `viewProj` takes the world to GL clip space; the grid has columns x rows cells
    // over the camera's viewport (clamped to 1..512 each).
    void begin(const Mat4& viewProj, Vec3 cameraPosition, int columns, int rows);

    // The built-in box (1 m, centred) and plane (1 m square at y = 0, facing +y) under
    // `model`, as the renderer draws them.
    void addBox(const Mat4& model, bool doubleSided);
    void addPlane(const Mat4& model, bool doubleSided);

    // True when the box `centre` +- `half` (in the model's space) under `model` cannot
    // show a pixel past what was added. Anything reaching the near plane is never hidden.
    bool hidden(const Mat4& model, Vec3 centre, Vec3 half) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // How many faces were drawn into the grid since begin().
    int faces() const { return faces_; }
    // 1/depth of the nearest cover of a cell (0 when nothing covers it all); for tests.
    float cover(int column, int row) const;

private:
    // A planar convex quad in the world, corners in order, wound as the mesh winds it.
    void addFace(const Vec3 corners[4], bool doubleSided);

    Mat4 viewProj_;
    Vec3 camera_;
    int columns_ = 0, rows_ = 0;
    int faces_ = 0;
    std::vector<float> cover_;   // per cell, row-major from the bottom left
    std::vector<double> spanLo_, spanHi_; // per grid line: where a face's inside begins and ends
};

} // namespace vorgo
