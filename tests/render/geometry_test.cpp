// Matrices and the generated meshes: no GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/image.h"
#include "engine/render/mat4.h"
#include "engine/render/mesh_data.h"

namespace vorgo {
namespace {

// Applies the matrix and then the perspective divide that GL does after the vertex shader. The
// point must not have w = 0.
Vec3 ndc(const Mat4& m, Vec3 p) {
    Vec4 c = m * Vec4{p.x, p.y, p.z, 1};
    return {c.x / c.w, c.y / c.w, c.z / c.w};
}

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    SCOPED_TRACE("");
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Projection, MapsLeftHandedViewToGlClipSpace) {
    Mat4 p = Mat4::perspective(90.0f, 2.0f, 0.5f, 100.0f);
    // GL's depth range runs from -1 at the near plane to 1 at the far plane.
    expectNear(ndc(p, {0, 0, 0.5f}), {0, 0, -1});
    expectNear(ndc(p, {0, 0, 100.0f}), {0, 0, 1});
    // At 90 degrees the frustum edge at depth d is at height d, and at width d * aspect.
    expectNear(ndc(p, {0, 10, 10}), {0, 1, ndc(p, {0, 0, 10}).z});
    // The expected z comes from the point straight ahead at the same depth, so the check also says
    // that depth does not change towards the edges.
    expectNear(ndc(p, {20, 0, 10}), {1, 0, ndc(p, {0, 0, 10}).z});
    // Behind the camera w is negative: the point is clipped, never drawn mirrored.
    EXPECT_LT((p * Vec4{0, 0, -5, 1}).w, 0.0f);
}

// The name becomes part of the test's name, so it must be unique and use letters, digits and
// underscores.
struct ViewCase {
    const char* name;
    Vec3 cameraPos;
    Vec3 cameraEuler;
    Vec3 world;
    Vec3 expectedView;  // +x right, +y up, +z ahead of the camera
};

class ViewMatrix : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewMatrix, PutsWorldPointsWhereTheCameraSeesThem) {
    const ViewCase& c = GetParam();
    // The view matrix undoes the camera's pose. In the "moved" case, {2, 2, 3} less the camera's
    // {1, 2, 3} leaves {1, 0, 0}, one unit to its right.
    Mat4 v = Mat4::view(c.cameraPos, Quat::euler(c.cameraEuler));
    expectNear(v.transformPoint(c.world), c.expectedView);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, ViewMatrix,
    ::testing::Values(ViewCase{"ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}},
                      ViewCase{"moved", {1, 2, 3}, {0, 0, 0}, {2, 2, 3}, {1, 0, 0}},
                      ViewCase{"turned_right", {0, 0, 0}, {0, 90, 0}, {5, 0, 0}, {0, 0, 5}},
                      ViewCase{"turned_around", {0, 0, 0}, {0, 180, 0}, {0, 0, -5}, {0, 0, 5}},
                      ViewCase{"looking_down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {0, 0, 10}},
                      ViewCase{"looking_up", {0, 0, 0}, {-90, 0, 0}, {0, 3, 0}, {0, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelMatrix, ScalesThenRotatesThenMoves) {
    // The uneven scale makes the order visible: rotating before scaling would end at {10, 0, -1}
    // instead.
    Mat4 m = Mat4::trs({10, 0, 0}, Quat::euler(0, 90, 0), {2, 1, 1});
    // Local +x scaled to 2, turned 90 degrees about y (to -z), then moved.
    expectNear(m.transformPoint({1, 0, 0}), {10, 0, -2});
}

TEST(NormalMatrix, KeepsNormalsPerpendicularUnderUnevenScale) {
    Mat4 m = Mat4::trs({0, 0, 0}, Quat::euler(0, 30, 0), {4, 1, 1});
    // A slanted face of a unit box: tangent t, normal n.
    Vec3 t = Vec3{1, -1, 0}, n = Vec3{1, 1, 0}.normalized();
    Vec3 worldT = m.transformDirection(t);
    // Transforming n like a direction would tilt it: before the turn, the tangent becomes {4, -1,
    // 0} and n points along {4, 1, 0}, which are not perpendicular. The normal matrix divides by
    // the scale instead, giving {0.25, 1, 0} and a dot product of 0.
    Vec3 worldN = normalMatrix(m) * n;
    EXPECT_NEAR(dot(worldT, worldN), 0.0f, 1e-5f);
    // A zero vector would pass the check above as well, so this rules it out.
    EXPECT_GT(worldN.length(), 0.0f);
}

// make is a plain function pointer taking no arguments. Makers with parameters, even defaulted
// ones, therefore need a wrapper function or a lambda without captures.
struct ShapeCase {
    const char* name;
    MeshData (*make)();
    Vec3 min, max;
};

MeshData pyramid() { return makeCone(4); }
MeshData coarseSphere() { return makeSphere(8, 4); }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// Runs on every shape in the table below: first the vertices and bounds, then each triangle's
// indices, area and facing.
TEST_P(Shapes, AreSoundClosedUnitShapes) {
    const ShapeCase& c = GetParam();
    MeshData m = c.make();
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);

    Vec3 lo = m.vertices[0].position, hi = lo;
    for (const Vertex& v : m.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    expectNear(lo, c.min, 2e-3f);
    expectNear(hi, c.max, 2e-3f);

    const Vec3 centre = (lo + hi) * 0.5f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        // These stop the test before the lookups below could read past the end of the vertices.
        ASSERT_LT(m.indices[i], m.vertices.size());
        ASSERT_LT(m.indices[i + 1], m.vertices.size());
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& d = m.vertices[m.indices[i + 2]];
        // The cross product's length is twice the triangle's area, so zero means collapsed
        // corners. Its direction gives the facing: edges {0, 0, 1} and {1, 0, 0}, in that order,
        // face up along +y.
        Vec3 face = cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(face.length(), 0.0f) << "degenerate triangle " << i / 3;
        // Winding rule: the triangle faces where its normals point, and that is outwards.
        EXPECT_GT(dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        Vec3 mid = (a.position + b.position + d.position) / 3.0f;
        // In these convex shapes, outwards means away from the centre. The plane is left out
        // because its centre lies in its own surface, which makes the dot product zero.
        if (std::string(c.name) != "plane") {
            EXPECT_GT(dot(face, mid - centre), 0.0f) << "triangle " << i / 3;
        }
    }
}

// The names do more than label the tests: the check above looks for "plane" by name, so renaming
// that row would make it fail.
INSTANTIATE_TEST_SUITE_P(
    Builtins, Shapes,
    ::testing::Values(ShapeCase{"box", makeBox, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"sphere", [] { return makeSphere(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"coarse_sphere", coarseSphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"capsule", [] { return makeCapsule(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{"cylinder", [] { return makeCylinder(); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{"cone", [] { return makeCone(); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"pyramid", pyramid, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"plane", makePlane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, PyramidFacesAreFlat) {
    // Four sides mean four side triangles, or 12 indices. The loop relies on makeCone writing them
    // before those of the base.
    MeshData m = makeCone(4);
    // Each side triangle carries one normal on all three corners.
    for (std::size_t i = 0; i < 12; i += 3) {
        Vec3 n = m.vertices[m.indices[i]].normal;
        expectNear(m.vertices[m.indices[i + 1]].normal, n);
        expectNear(m.vertices[m.indices[i + 2]].normal, n);
    }
}

TEST(ImageFiles, PngRoundTripKeepsPixelsAndRejectsBadImages) {
    Bitmap img;
    img.width = 3;
    img.height = 2;
    // Six pixels of four bytes each. The alphas of 128 and 0 matter: the last pixel must keep its
    // 70, 80, 90 even though it is fully transparent.
    img.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                  10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0};
    const std::string path = std::string(VORGO_TEST_OUTPUT_DIR) + "/roundtrip.png";
    std::string error;
    ASSERT_TRUE(savePng(img, path, &error)) << error;
    ImageResult back = loadImage(path);
    ASSERT_TRUE(back.image) << back.error;
    EXPECT_EQ(back.image->width, 3);
    EXPECT_EQ(back.image->height, 2);
    EXPECT_EQ(back.image->pixels, img.pixels);

    Bitmap wrong = img;
    // Leaves 23 bytes where 3 x 2 x 4 = 24 are needed, so saving has to be refused.
    wrong.pixels.pop_back();
    EXPECT_FALSE(savePng(wrong, path, &error));
    ImageResult missing = loadImage(path + ".nothing");
    EXPECT_FALSE(missing.image);
    // The error text has to contain the path that could not be loaded, recognised here by its
    // made-up ending.
    EXPECT_NE(missing.error.find("nothing"), std::string::npos);
}

} // namespace
} // namespace vorgo
