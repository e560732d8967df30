/*
 * Builds a fixed night scene in code, along with a two-quad overlay to lay over it. makeDuskScene
 * sets the fog and camera, gets its meshes from the renderer, then appends draw items through a
 * local helper and lights directly to the same list. Trees and rocks take their places from one
 * seeded generator, so adding, removing or moving a random call shifts everything placed after it.
 * The mesh handles in the result belong to the renderer passed in, so the scene has to be drawn
 * with that one.
 */
#include "dusk_scene.h"

#include <cmath>
#include <cstdint>

namespace vorgo::demo {
namespace {

// Fixed-seed generator so the scene is the same every run.
class Lcg {
public:
    // Gives a value from 0 up to but not including 1. The state wraps modulo 2^32, which is well
    // defined for unsigned numbers. The low 8 bits are dropped because they repeat quickly in such
    // a generator, and the 24 that remain fit a float exactly.
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_ = 12345u;
};

// Sets the colour and leaves the material's other fields at their defaults; callers add emissive
// or unlit themselves.
DrawMaterial lit(Color c) {
    DrawMaterial m;
    m.color = c;
    return m;
}

} // namespace

DuskScene makeDuskScene(Renderer& r) {
    DuskScene s;
    const Color fogBlue{0.24f, 0.32f, 0.48f, 1};
    s.environment.ambient = {0.22f, 0.25f, 0.36f, 1};
    s.environment.fog = {true, fogBlue, FogMode::Linear, 6.0f, 55.0f};
    s.camera.position = {-7.5f, 2.4f, -10.5f};
    s.camera.rotation = Quat::euler(9.0f, 32.0f, 0.0f);
    s.camera.fieldOfView = 60.0f;
    s.camera.farPlane = 200.0f;
    // Same colour as the fog, so ground and trees that fade out in the distance merge with the
    // background instead of ending in an edge.
    s.camera.clearColor = fogBlue;

    const MeshHandle box = r.builtinMesh(BuiltinMesh::Box);
    const MeshHandle sphere = r.builtinMesh(BuiltinMesh::Sphere);
    const MeshHandle cylinder = r.builtinMesh(BuiltinMesh::Cylinder);
    const MeshHandle cone = r.builtinMesh(BuiltinMesh::Cone);
    const MeshHandle plane = r.builtinMesh(BuiltinMesh::Plane);
    // The low side counts are deliberate inputs to the shapes: four sides turn a cone into a
    // pyramid for the roofs, seven give a faceted tree top.
    const MeshHandle roof = r.createMesh(makeCone(4));
    const MeshHandle treeTop = r.createMesh(makeCone(7));
    const MeshHandle rock = r.createMesh(makeSphere(6, 4));

    auto add = [&](MeshHandle mesh, Vec3 pos, Quat rot, Vec3 scale, DrawMaterial m) {
        s.list.items.push_back({mesh, Mat4::trs(pos, rot, scale), m, 0});
    };
    const Quat none;

    // Ground and a path to the door.
    add(plane, {0, 0, 0}, none, {200, 1, 200}, lit({0.28f, 0.42f, 0.24f, 1}));
    // Raised by 0.01 because two surfaces at the same height would flicker against each other.
    add(plane, {0, 0.01f, -6}, none, {1.6f, 1, 12}, lit({0.5f, 0.44f, 0.34f, 1}));

    // The house: walls, a pyramid roof turned to sit square, door, glowing windows, chimney.
    add(box, {0, 1.5f, 2}, none, {6, 3, 5}, lit({0.82f, 0.74f, 0.62f, 1}));
    // The cone is one unit high about its centre, so this spans 4.25 - 1.25 = 3 to 5.5 and rests
    // on the walls, which end at 3.
    add(roof, {0, 4.25f, 2}, Quat::euler(0, 45, 0), {9.2f, 2.5f, 7.6f}, lit({0.55f, 0.2f, 0.16f, 1}));
    // The front wall is at z = 2 - 2.5 = -0.5. The door reaches from -0.48 to -0.56, so it stands
    // slightly out of the wall and is not hidden in it; the windows work the same way.
    add(box, {0, 0.9f, -0.52f}, none, {1.0f, 1.8f, 0.08f}, lit({0.35f, 0.22f, 0.14f, 1}));
    DrawMaterial window = lit({0.2f, 0.16f, 0.1f, 1});
    window.emissive = {1.0f, 0.72f, 0.32f, 1};
    add(box, {-1.8f, 1.7f, -0.52f}, none, {0.9f, 0.8f, 0.06f}, window);
    add(box, {1.8f, 1.7f, -0.52f}, none, {0.9f, 0.8f, 0.06f}, window);
    add(box, {-3.02f, 1.7f, 2}, none, {0.06f, 0.8f, 0.9f}, window);
    add(box, {1.8f, 4.6f, 3}, none, {0.6f, 1.6f, 0.6f}, lit({0.45f, 0.4f, 0.38f, 1}));

    // A small shed to the side.
    add(box, {-7, 1, 6}, Quat::euler(0, 20, 0), {2.5f, 2, 2.5f}, lit({0.45f, 0.34f, 0.24f, 1}));
    // The yaw of 65 is the shed's own 20 plus the 45 that squares up a four-sided cone.
    add(roof, {-7, 2.6f, 6}, Quat::euler(0, 65, 0), {3.8f, 1.2f, 3.8f}, lit({0.3f, 0.3f, 0.32f, 1}));

    // Lamp posts along the path, each with a warm point light.
    DrawMaterial bulb = lit({1, 0.9f, 0.7f, 1});
    // The point light sits inside the bulb's sphere and so cannot light its outside; unlit shows
    // the plain colour instead.
    bulb.unlit = true;
    for (int i = 0; i < 4; ++i) {
        float z = -2.5f - 3.2f * static_cast<float>(i);
        float x = (i % 2 == 0) ? -1.6f : 1.6f;
        // The cylinder mesh is 2 units high, so a scale of 1.2 gives a 2.4 high post, and centring
        // it at 1.2 puts its foot on the ground.
        add(cylinder, {x, 1.2f, z}, none, {0.12f, 1.2f, 0.12f}, lit({0.15f, 0.15f, 0.17f, 1}));
        add(sphere, {x, 2.5f, z}, none, {0.35f, 0.35f, 0.35f}, bulb);
        DrawLight lamp;
        lamp.type = LightType::Point;
        lamp.position = {x, 2.4f, z};
        lamp.color = {1.0f, 0.7f, 0.38f, 1};
        lamp.intensity = 2.2f;
        lamp.range = 7.0f;
        s.list.lights.push_back(lamp);
    }

    // Moonlight from behind the house, and the house's own lamp over the door (a spot).
    DrawLight moon;
    moon.type = LightType::Directional;
    // This is the way the light travels: downwards and towards -z, from behind the house to the
    // camera's side.
    moon.direction = Vec3{0.4f, -0.6f, -0.7f}.normalized();
    moon.color = {0.5f, 0.6f, 0.9f, 1};
    moon.intensity = 0.45f;
    s.list.lights.push_back(moon);
    DrawLight doorLamp;
    doorLamp.type = LightType::Spot;
    doorLamp.position = {0, 2.6f, -1.2f};
    doorLamp.direction = Vec3{0, -1, -0.35f}.normalized();
    doorLamp.color = {1.0f, 0.8f, 0.5f, 1};
    doorLamp.intensity = 2.5f;
    doorLamp.range = 6.0f;
    doorLamp.spotAngle = 70.0f;
    s.list.lights.push_back(doorLamp);
    DrawMaterial moonDisc = lit({0.9f, 0.92f, 1.0f, 1});
    moonDisc.unlit = true;
    // About 139 units from the camera, so it depends on the far plane of 200 set above.
    add(sphere, {-40, 38, 120}, none, {9, 9, 9}, moonDisc);

    // Fences on both sides of the path and around the garden.
    DrawMaterial wood = lit({0.4f, 0.3f, 0.2f, 1});
    for (int i = 0; i < 24; ++i) {
        // Posts stand 0.45 apart, from z = -14 to -3.65. The rails below run from -14.2 to -3.4
        // and so cover them all.
        float z = -14.0f + 0.9f * static_cast<float>(i) * 0.5f;
        for (float x : {-3.4f, 3.4f}) add(box, {x, 0.5f, z}, none, {0.12f, 1.0f, 0.12f}, wood);
    }
    for (float x : {-3.4f, 3.4f}) {
        add(box, {x, 0.75f, -8.8f}, none, {0.06f, 0.1f, 10.8f}, wood);
        add(box, {x, 0.4f, -8.8f}, none, {0.06f, 0.1f, 10.8f}, wood);
    }

    // Trees and rocks scattered around, away from the path.
    Lcg rng;
    DrawMaterial bark = lit({0.3f, 0.22f, 0.15f, 1});
    for (int i = 0; i < 34; ++i) {
        float x = rng.range(-30, 30), z = rng.range(-25, 35);
        // Moves trees off the path and the house: x = 3 becomes 10 and x = -3 becomes -10, so none
        // stays within 7 of the middle while z is below 8.
        if (std::fabs(x) < 6 && z < 8) x += x < 0 ? -7.0f : 7.0f;
        float h = rng.range(2.5f, 5.0f);
        DrawMaterial leaves = lit({0.12f + 0.1f * rng.next(), 0.3f + 0.15f * rng.next(), 0.18f, 1});
        // The trunk fills the lower half of h and the crown starts where it ends. With h = 4 the
        // trunk goes from 0 to 2 and the crown from 2 to 4.8.
        add(cylinder, {x, h * 0.25f, z}, none, {0.3f, h * 0.25f, 0.3f}, bark);
        add(treeTop, {x, h * 0.5f + h * 0.35f, z}, Quat::euler(0, rng.range(0, 360), 0),
            {h * 0.55f, h * 0.7f, h * 0.55f}, leaves);
    }
    DrawMaterial stone = lit({0.45f, 0.46f, 0.5f, 1});
    for (int i = 0; i < 60; ++i) {
        float x = rng.range(-20, 20), z = rng.range(-18, 25);
        // A rock on the path is dropped, not moved, so 60 is an upper limit. It has used two
        // random numbers by then, and the next rock carries on from there.
        if (std::fabs(x) < 2.5f && z < 0) continue;
        float sz = rng.range(0.3f, 1.1f);
        add(rock, {x, sz * 0.2f, z}, Quat::euler(rng.range(0, 40), rng.range(0, 360), 0),
            {sz, sz * 0.6f, sz * 0.8f}, stone);
    }

    // A white duck by the door, watching: body, head, orange beak.
    DrawMaterial duck = lit({0.95f, 0.95f, 0.92f, 1});
    DrawMaterial beak = lit({1.0f, 0.55f, 0.1f, 1});
    add(sphere, {2.2f, 0.6f, -2.0f}, none, {1.0f, 0.9f, 1.3f}, duck);
    add(sphere, {2.2f, 1.35f, -2.45f}, none, {0.6f, 0.6f, 0.6f}, duck);
    // Pitching by -90 turns the cone's tip from +y to -z, the way the duck faces. Its base ends up
    // inside the head, so no gap shows.
    add(cone, {2.2f, 1.3f, -2.85f}, Quat::euler(-90, 0, 0), {0.22f, 0.35f, 0.14f}, beak);

    return s;
}

std::vector<OverlayQuad> duskOverlay(int width, int height) {
    // A hint bar along the top and a crosshair dot in the middle.
    OverlayQuad bar;
    bar.rect = {0, 0, static_cast<float>(width), 36};
    bar.color = {0.05f, 0.05f, 0.08f, 0.55f};
    OverlayQuad dot;
    // Half the dot's size is taken off to centre it: for 1280 x 720 the corner is at 637, 357.
    // Sizes are in pixels, so width and height must be those of the frame being drawn.
    dot.rect = {width * 0.5f - 3, height * 0.5f - 3, 6, 6};
    dot.color = {1, 1, 1, 0.8f};
    return {bar, dot};
}

} // namespace vorgo::demo
