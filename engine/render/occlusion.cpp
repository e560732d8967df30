#include "engine/render/occlusion.h"

#include <algorithm>
#include <cmath>

namespace vorgo {

namespace {

struct GridPoint {
    double x, y;
};

Vec4 clip(const Mat4& m, Vec3 p) { return m * Vec4{p.x, p.y, p.z, 1}; }

// The corners of a quad in the order that turns it towards `outward` (the mesh's winding).
void orderTowards(Vec3 q[4], Vec3 outward) {
    if (dot(cross(q[1] - q[0], q[2] - q[0]), outward) < 0) std::swap(q[1], q[3]);
}

} // namespace

void OcclusionBuffer::begin(const Mat4& viewProj, Vec3 cameraPosition, int columns, int rows) {
    viewProj_ = viewProj;
    camera_ = cameraPosition;
    columns_ = std::clamp(columns, 1, 512);
    rows_ = std::clamp(rows, 1, 512);
    faces_ = 0;
    cover_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0.0f);
    spanLo_.resize(static_cast<std::size_t>(rows_) + 1);
    spanHi_.resize(static_cast<std::size_t>(rows_) + 1);
}

float OcclusionBuffer::cover(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return cover_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
}

void OcclusionBuffer::addBox(const Mat4& model, bool doubleSided) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {0.5f, -0.5f}) {
            Vec3 n{}, u{}, v{};
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
            (axis == 0 ? u.y : axis == 1 ? u.z : u.x) = 0.5f;
            (axis == 0 ? v.z : axis == 1 ? v.x : v.y) = 0.5f;
            Vec3 q[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
            orderTowards(q, n);
            for (Vec3& p : q) p = model.transformPoint(p);
            addFace(q, doubleSided);
        }
    }
}

void OcclusionBuffer::addPlane(const Mat4& model, bool doubleSided) {
    Vec3 q[4] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    orderTowards(q, {0, 1, 0});
    for (Vec3& p : q) p = model.transformPoint(p);
    addFace(q, doubleSided);
}

void OcclusionBuffer::addFace(const Vec3 corners[4], bool doubleSided) {
    if (cover_.empty()) return;
    // Drawn only from the side its winding faces, as the renderer culls back faces; a
    // mirrored model turns the winding, and the renderer with it.
    const Vec3 normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    const float facing = dot(normal, camera_ - corners[0]);
    if (normal.lengthSquared() < 1e-12f || std::fabs(facing) < 1e-9f) return;
    if (!doubleSided && facing < 0) return;

    // Cut away what lies in front of the near plane (clip z >= -w).
    Vec4 in[4];
    for (int i = 0; i < 4; ++i) in[i] = clip(viewProj_, corners[i]);
    Vec4 poly[5];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec4 a = in[i], b = in[(i + 1) % 4];
        const float da = a.z + a.w, db = b.z + b.w;
        if (da >= 0) poly[n++] = a;
        if ((da >= 0) != (db >= 0)) {
            const float t = da / (da - db);
            poly[n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        }
    }
    if (n < 3) return;

    // Grid coordinates: cells are 1 x 1, the origin at the view's bottom left.
    GridPoint g[5];
    for (int i = 0; i < n; ++i) {
        if (!(poly[i].w > 1e-6f)) return;
        const double w = poly[i].w;
        g[i] = {(poly[i].x / w + 1.0) * 0.5 * columns_, (poly[i].y / w + 1.0) * 0.5 * rows_};
    }
    double area2 = 0;
    for (int i = 0; i < n; ++i) {
        const GridPoint& a = g[i];
        const GridPoint& b = g[(i + 1) % n];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area2) < 1e-6) return;
    const double orient = area2 > 0 ? 1.0 : -1.0;

    // 1/w = ax + by + c over the grid, exact from the face's plane: fitted through the
    // corners instead, a corner cut at the near plane would tilt it enough to hide
    // things near the horizon that show.
    const Vec3 nf = cross(corners[1] - corners[0], corners[3] - corners[0]);
    const double N[3] = {nf.x, nf.y, nf.z};
    const double D = N[0] * corners[0].x + N[1] * corners[0].y + N[2] * corners[0].z;
    double r[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r[i][j] = viewProj_.at(i, j);
    // Where the ray through grid point (gx, gy) meets the plane, as 1/w; nullopt-like NaN
    // when the plane holds the camera.
    auto invWAt = [&](double gx, double gy) {
        const double x = gx / columns_ * 2.0 - 1.0, y = gy / rows_ * 2.0 - 1.0;
        const double a[3][3] = {{r[0][0] - x * r[3][0], r[0][1] - x * r[3][1], r[0][2] - x * r[3][2]},
                                {r[1][0] - y * r[3][0], r[1][1] - y * r[3][1], r[1][2] - y * r[3][2]},
                                {N[0], N[1], N[2]}};
        const double b[3] = {-(r[0][3] - x * r[3][3]), -(r[1][3] - y * r[3][3]), D};
        auto det3 = [](const double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double det = det3(a);
        double wNum = r[3][3] * det;
        for (int c = 0; c < 3; ++c) {
            double ac[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) ac[i][j] = j == c ? b[i] : a[i][j];
            wNum += r[3][c] * det3(ac);
        }
        return std::fabs(wNum) > 1e-300 ? det / wNum : std::nan("");
    };
    const double f00 = invWAt(0, 0), f10 = invWAt(columns_, 0), f01 = invWAt(0, rows_);
    if (!std::isfinite(f00) || !std::isfinite(f10) || !std::isfinite(f01)) return;
    const double ax = (f10 - f00) / columns_, by = (f01 - f00) / rows_, c0 = f00;

    // Where each grid line is inside the face: an interval, the face being convex.
    double ylo = g[0].y, yhi = g[0].y;
    for (int i = 1; i < n; ++i) ylo = std::min(ylo, g[i].y), yhi = std::max(yhi, g[i].y);
    // Clamped as doubles first: a corner near the near plane projects far off the grid.
    const int line0 = static_cast<int>(std::clamp(std::ceil(ylo), 0.0, static_cast<double>(rows_)));
    const int line1 = static_cast<int>(std::clamp(std::floor(yhi), 0.0, static_cast<double>(rows_)));
    if (line1 - line0 < 1) return; // covers no whole row of cells
    for (int line = line0; line <= line1; ++line) {
        const double y = line;
        double lo = -1e30, hi = 1e30;
        for (int i = 0; i < n && lo <= hi; ++i) {
            const GridPoint& p = g[i];
            const GridPoint& q = g[(i + 1) % n];
            // Inside is where orient * cross(q - p, point - p) >= 0: a * x + k >= 0 on this line.
            const double a = -orient * (q.y - p.y);
            const double k = orient * ((q.x - p.x) * (y - p.y) + (q.y - p.y) * p.x);
            if (a > 0) lo = std::max(lo, -k / a);
            else if (a < 0) hi = std::min(hi, -k / a);
            else if (k < 0) hi = -1e30;
        }
        spanLo_[static_cast<std::size_t>(line)] = lo + 1e-6;
        spanHi_[static_cast<std::size_t>(line)] = hi - 1e-6;
    }

    bool drew = false;
    for (int row = line0; row < line1; ++row) {
        const double lo = std::max(spanLo_[static_cast<std::size_t>(row)], spanLo_[static_cast<std::size_t>(row) + 1]);
        const double hi = std::min(spanHi_[static_cast<std::size_t>(row)], spanHi_[static_cast<std::size_t>(row) + 1]);
        if (!(lo <= hi)) continue;
        const int first = static_cast<int>(std::clamp(std::ceil(lo), 0.0, static_cast<double>(columns_)));
        const int last = static_cast<int>(std::clamp(std::floor(hi), 0.0, static_cast<double>(columns_))) - 1;
        // The farthest point of the face over a cell is at one of its corners.
        const double y = by < 0 ? row + 1 : row;
        float* cells = cover_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (int col = first; col <= last; ++col) {
            const double x = ax < 0 ? col + 1 : col;
            const float v = static_cast<float>(ax * x + by * y + c0);
            if (v > cells[col]) cells[col] = v;
            drew = true;
        }
    }
    if (drew) ++faces_;
}

bool OcclusionBuffer::hidden(const Mat4& model, Vec3 centre, Vec3 half) const {
    if (faces_ == 0) return false;
    double xlo = 1e30, xhi = -1e30, ylo = 1e30, yhi = -1e30;
    float nearest = 1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 p{centre.x + ((i & 1) ? half.x : -half.x), centre.y + ((i & 2) ? half.y : -half.y),
                     centre.z + ((i & 4) ? half.z : -half.z)};
        const Vec4 c = clip(viewProj_, model.transformPoint(p));
        if (!(c.z + c.w > 0) || !(c.w > 1e-6f)) return false; // reaches the near plane
        const double x = (c.x / c.w + 1.0) * 0.5 * columns_, y = (c.y / c.w + 1.0) * 0.5 * rows_;
        xlo = std::min(xlo, x), xhi = std::max(xhi, x), ylo = std::min(ylo, y), yhi = std::max(yhi, y);
        nearest = std::min(nearest, c.w);
    }
    if (xhi < 0 || yhi < 0 || xlo > columns_ || ylo > rows_) return false; // the frustum's business
    auto cell = [](double v, int count) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(count - 1))); };
    const int c0 = cell(std::floor(xlo), columns_);
    const int c1 = std::max(c0, cell(std::ceil(xhi) - 1, columns_));
    const int r0 = cell(std::floor(ylo), rows_);
    const int r1 = std::max(r0, cell(std::ceil(yhi) - 1, rows_));
    // Covered nearer than the item's nearest corner, by a margin well over rounding.
    const float needed = 1.0001f / nearest;
    for (int row = r0; row <= r1; ++row) {
        const float* cells = cover_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
        for (int col = c0; col <= c1; ++col)
            if (!(cells[col] > needed)) return false;
    }
    return true;
}

} // namespace vorgo
