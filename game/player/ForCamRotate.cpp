/*
 * Turns panel drags into yaw on this object and pitch on its camera pivot. The look helpers keep
 * no state: they change the angles passed in by reference, and the component owns them. A frame
 * applies the stored yaw before reading the drag, so new pitch shows at once and new yaw on the
 * next frame.
 */
#include "game/player/ForCamRotate.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/slider.h"
#include "game/common/names.h"
#include "game/player/Rotation_Panel.h"

namespace vorgo {

namespace look {

// tiltMin is given as a positive amount, so pitch stays within -tiltMin..tiltMax. Pitch 10 with dy
// 50 and k 0.5 gives -15, which a tiltMin of 10 holds at -10.
float tilt(float pitch, float dy, float k, float tiltMax, float tiltMin) {
    float x = std::min(pitch - dy * k, tiltMax);
    return std::max(x, -tiltMin);
}

float sliderValue(const ObjectRef& slider, float fallback) {
    GameObject* o = slider.get();
    Slider* s = o ? o->getComponent<Slider>() : nullptr;
    return s ? s->value : fallback;
}

// Returns false, with both angles untouched, when there is no panel or no drag.
bool drag(Rotation_Panel* panel, float sensitivity, float& pitch, float& yaw, float tiltMax, float tiltMin) {
    if (!panel) return false;
    panel->followCapturedMouse();
    if (!panel->isDragging) return false;
    Vec3 d = panel->MY_GetAngle();
    float k = sensitivity / 100;
    pitch = tilt(pitch, d.y, k, tiltMax, tiltMin);
    // Yaw is stored with its sign reversed: at sensitivity 50, a drag of 20 lowers it by 10, and
    // the object turns by +10.
    yaw -= d.x * k;
    return true;
}

// The object's own child wins over one of the same name elsewhere in the world.
GameObject* findPivot(GameObject& root) {
    if (GameObject* child = root.findChild(names::FirstPersonCharacter)) return child;
    return root.world().find(names::FirstPersonCharacter, true);
}

Rotation_Panel* findPanel(const World& world) {
    if (Rotation_Panel* on = world.findComponent<Rotation_Panel>()) return on;
    return world.findComponent<Rotation_Panel>(true);
}

} // namespace look

void ForCamRotate::onStart() {
    // A panel that is already assigned is kept.
    if (!rotatingPanel) rotatingPanel = look::findPanel(world());
    Pivot = look::findPivot(gameObject());
    _RotatingY = -transform().eulerAngles().y;
}

void ForCamRotate::onFrame() {
    // A zero sensitivity stops the look altogether, the slider included.
    if (_mouseSensivity == 0) return;
    transform().setRotation(Quat::euler(0, -_RotatingY, 0));
    if (look::drag(rotatingPanel.get(), _mouseSensivity, _RotatingX, _RotatingY, TiltMax, TiltMin)) {
        if (GameObject* pivot = Pivot.get()) pivot->transform().setLocalRotation(Quat::euler(_RotatingX, 0, 0));
    } else {
        // Takes over a turn made by something else.
        _RotatingY = -transform().eulerAngles().y;
    }
    _mouseSensivity = look::sliderValue(SliderSens, _mouseSensivity);
}

namespace {
const Registration reg = registerComponent<ForCamRotate>("ForCamRotate", [](auto& t) {
    t.field("SliderSens", &ForCamRotate::SliderSens);
    t.field("_mouseSensivity", &ForCamRotate::_mouseSensivity);
    t.field("_RotatingX", &ForCamRotate::_RotatingX);
    t.field("_RotatingY", &ForCamRotate::_RotatingY);
    t.field("TiltMax", &ForCamRotate::TiltMax);
    t.field("TiltMin", &ForCamRotate::TiltMin);
    t.field("rotatingPanel", &ForCamRotate::rotatingPanel);
    t.field("Pivot", &ForCamRotate::Pivot);
});
} // namespace

} // namespace vorgo
