// Cameras and the screen fog effect on them.
//
// Every enabled Camera on an active object draws, in order of `depth` (lower first, so a
// higher one paints over), equal depths in scene order. A camera looks along its object's
// forward axis. The screen fog effect sits on the camera's object and, while enabled,
// fogs that camera's whole image (the underwater view).
//
//   {"type": "Camera", "fieldOfView": 60, "depth": 0, "clearFlags": "SolidColor",
//    "backgroundColor": "#304d78"}
//   {"type": "ScreenFog", "enabled": false, "color": "#0d4a5c", "density": 0.25}
//
// `rect` is the part of the screen the camera draws into, as fractions [x, y, width,
// height] from the bottom left; the whole screen by default. A small viewer drawn over
// another camera's image uses it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/render_types.h"

namespace vorgo {

class World;

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };

    float fieldOfView = 60;         // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;                // draw order among cameras
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    int cullingMask = -1;           // bit per object layer
    ViewportRect rect;              // fractions of the screen, from the bottom left

    // What the renderer gets, from the object's pose now (screen fog not included).
    DrawCamera drawCamera() const;
};

class ScreenFog : public Component {
public:
    Color color{0.05f, 0.28f, 0.36f, 1};   // fog colour in the distance
    Color tint{0.55f, 0.85f, 0.9f, 1};     // multiplied into the near image
    float density = 0.25f;                 // per metre of view depth

    void FogOn() { setEnabled(true); }
    void FogOff() { setEnabled(false); }
};

// The cameras that draw: enabled, on active objects; sorted by depth, ties in scene order.
std::vector<Camera*> activeCameras(const World& world);
// The first of those whose object is tagged "MainCamera", or null.
Camera* mainCamera(const World& world);

template <>
struct FieldCodec<ViewportRect> {
    static const char* kind() { return "a screen rect [x, y, width, height] of fractions from 0 to 1"; }
    static Json get(const ViewportRect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
    static Error set(ViewportRect& m, const Json& j, const BindContext&);
};

} // namespace vorgo
