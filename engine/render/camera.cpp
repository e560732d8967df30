/*
 * Turns camera components into what the renderer draws with, and binds them to content by name.
 * activeCameras sets the draw order and mainCamera searches that same order, so both agree on
 * which camera comes first. Nothing is cached: poses are read, and the list is collected and
 * sorted, at every call.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace vorgo {

DrawCamera Camera::drawCamera() const {
    DrawCamera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fieldOfView = fieldOfView;
    c.nearPlane = nearClipPlane;
    c.farPlane = farClipPlane;
    c.clear = clearFlags == ClearFlags::SolidColor ? ClearMode::Color
              : clearFlags == ClearFlags::Depth    ? ClearMode::DepthOnly
                                                   : ClearMode::None;
    c.clearColor = backgroundColor;
    // The default of -1 becomes a mask with all 32 bits set, so it includes every layer.
    c.cullingMask = static_cast<std::uint32_t>(cullingMask);
    c.viewport = rect;
    return c;
}

Error FieldCodec<ViewportRect>::set(ViewportRect& m, const Json& j, const BindContext&) {
    if (!j.is_array() || j.size() != 4) return std::string("expected ") + kind() + ", got " + describeJson(j);
    // The parts are gathered here first, so a rejected value leaves the old rectangle untouched.
    float v[4];
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return std::string("expected ") + kind() + ", got " + describeJson(j);
        v[i] = j[i].get<float>();
        // Written as a negated range test so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(v[i] >= 0 && v[i] <= 1)) return "screen rect " + j.dump() + ": each part must be from 0 to 1";
    }
    // The small slack lets through sums that float rounding lifts just above 1. A rectangle [0.5,
    // 0, 0.6, 1] reaches 1.1 and is refused.
    if (v[0] + v[2] > 1.0001f || v[1] + v[3] > 1.0001f) return "screen rect " + j.dump() + " reaches past the screen";
    m = {v[0], v[1], v[2], v[3]};
    return {};
}

std::vector<Camera*> activeCameras(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : world.findComponents<Camera>())
        if (c->enabled()) out.push_back(c);
    // The sort must be stable to keep ties in the order they were found: depths 1, 0, 1 come out
    // as 0, the first 1, the second 1.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* mainCamera(const World& world) {
    // With several tagged cameras, the one with the lowest depth wins.
    for (Camera* c : activeCameras(world))
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

namespace {
// Runs during static initialisation. The strings are the names content uses, so changing one
// breaks content that has it.
const Registration cameraReg = registerComponent<Camera>("Camera", [](auto& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("depth", &Camera::depth);
    t.enumField("clearFlags", &Camera::clearFlags,
                {{"SolidColor", Camera::ClearFlags::SolidColor},
                 {"Depth", Camera::ClearFlags::Depth},
                 {"Nothing", Camera::ClearFlags::Nothing}});
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("rect", &Camera::rect);
});

const Registration fogReg = registerComponent<ScreenFog>("ScreenFog", [](auto& t) {
    t.field("color", &ScreenFog::color);
    t.field("tint", &ScreenFog::tint);
    t.field("density", &ScreenFog::density);
    t.op("FogOn", &ScreenFog::FogOn);
    t.op("FogOff", &ScreenFog::FogOff);
});
} // namespace

} // namespace vorgo
