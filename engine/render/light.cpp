/*
 * Registers the light's fields by name and copies them, with the object's current pose, into a
 * plain record for the renderer.
 */
#include "engine/render/light.h"

#include "engine/core/reflect.h"

namespace vorgo {

DrawLight Light::drawLight() const {
    DrawLight d;
    d.type = lightType;
    d.enabled = isActiveAndEnabled();
    // The pose is copied by value, so a later move needs a new call to show.
    d.position = transform().position();
    d.direction = transform().forward();
    d.color = color;
    d.intensity = intensity;
    d.range = range;
    d.spotAngle = spotAngle;
    return d;
}

namespace {
// Initialising this constant performs the registration.
const Registration reg = registerComponent<Light>("Light", [](auto& t) {
    t.enumField("lightType", &Light::lightType,
                {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
    t.field("intensity", &Light::intensity);
    t.field("color", &Light::color);
    t.field("range", &Light::range);
    t.field("spotAngle", &Light::spotAngle);
});
} // namespace

} // namespace vorgo
