// Plain values that describe one frame to the renderer: what to draw, the lights,
// the fog and the camera. The component layer fills them every frame; nothing here
// owns GPU resources.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mat4.h"

namespace vorgo {

// Handles to renderer resources. A default handle is "none"; a handle whose resource
// was destroyed reads as invalid (the generation no longer matches).
struct MeshHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const MeshHandle&) const = default;
};

struct TextureHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const TextureHandle&) const = default;
};

struct DrawMaterial {
    Color color{1, 1, 1, 1};       // alpha < 1 draws blended, after the opaque items
    TextureHandle texture;         // multiplied with color; none = white
    Color emissive{0, 0, 0, 1};    // added after lighting, still fogged
    bool unlit = false;            // color (and texture) only, no lights
    bool flatShading = true;       // one normal per triangle: the low-poly look
    bool doubleSided = false;
};

struct DrawItem {
    MeshHandle mesh;
    Mat4 model;                    // local to world (Mat4::trs)
    DrawMaterial material;
    std::uint32_t layer = 0;       // 0..31, matched against DrawCamera::cullingMask
};

enum class LightType { Directional, Point, Spot };

struct DrawLight {
    LightType type = LightType::Point;
    bool enabled = true;
    Vec3 position;                 // point and spot
    Vec3 direction{0, 0, 1};       // directional and spot: where the light shines to
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    float range = 10.0f;           // point and spot: no light beyond this distance
    float spotAngle = 30.0f;       // spot: full cone angle in degrees
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Distance fog, per pixel. Linear: none before `start`, full fog colour from `end` on.
// Exponential: 1 - exp(-density * d); squared: 1 - exp(-(density * d)^2).
struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    FogMode mode = FogMode::Linear;
    float start = 0.0f;
    float end = 300.0f;
    float density = 0.01f;
};

struct Environment {
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    Fog fog;
};

// Everything the scene shows this frame. Built fresh (or cleared and refilled) per frame.
struct DrawList {
    std::vector<DrawItem> items;
    std::vector<DrawLight> lights;
    void clear() {
        items.clear();
        lights.clear();
    }
};

// A full-screen pass over one camera's image: a colour tint and a thick depth fog.
// Meant for the underwater view.
struct DrawScreenFog {
    bool enabled = false;
    Color color{0.05f, 0.28f, 0.36f, 1};  // fog colour in the distance
    Color tint{0.55f, 0.85f, 0.9f, 1};    // multiplied into the near image
    float density = 0.25f;                // per unit of view depth: 1 - exp(-density * depth)
};

// Part of the drawable, as fractions; origin bottom-left like a camera's viewport rect.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

enum class ClearMode { Color, DepthOnly, None };

struct DrawCamera {
    Vec3 position;
    Quat rotation;                 // looks along rotation * +z, up is rotation * +y
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    ViewportRect viewport;
    ClearMode clear = ClearMode::Color;
    Color clearColor{0.19f, 0.3f, 0.47f, 1};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    DrawScreenFog screenFog;
};

struct DebugLine {
    Vec3 from, to;
    Color color{1, 1, 1, 1};
};

// User-interface quad in drawable pixels, origin top-left, y down.
enum class OverlayMode : std::uint8_t {
    Color,         // plain colour
    Rgba,          // texture colour times colour (images)
    Alpha,         // single-channel texture as coverage times colour (glyph atlases)
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct OverlayQuad {
    ScreenRect rect;
    Vec2 uv0{0, 0}, uv1{1, 1};     // texture corners at the rect's top-left and bottom-right
    Color color{1, 1, 1, 1};
    OverlayMode mode = OverlayMode::Color;
    TextureHandle texture;         // for Rgba and Alpha
    bool clipped = false;          // draw only inside `clip`
    ScreenRect clip;
};

struct FrameStats {
    int drawCalls = 0;
    int itemsDrawn = 0;
    int itemsHidden = 0; // in view but wholly behind occluders, so not drawn
    int lightsUsed = 0;
};

} // namespace vorgo
