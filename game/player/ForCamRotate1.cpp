/*
 * Applies the look panel's drag to a single transform, pitch and heading in one rotation. The
 * start takes the heading from the placed object, and each frame either applies a drag or reads
 * the heading back.
 */
#include "game/player/ForCamRotate1.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/player/ForCamRotate.h"
#include "game/player/Rotation_Panel.h"

namespace vorgo {

void ForCamRotate1::onStart() {
    // A scene may name the panel (a viewer's own turn panel); else the scene's look panel.
    if (!rotatingPanel) rotatingPanel = look::findPanel(world());
    Pivot = look::findPivot(gameObject());
    _RotatingY = -transform().eulerAngles().y;
}

void ForCamRotate1::onFrame() {
    // Zero ends the frame before the slider is read, so the look needs a non-zero value from the
    // scene to begin.
    if (_mouseSensivity == 0) return;
    if (look::drag(rotatingPanel.get(), _mouseSensivity, _RotatingX, _RotatingY, TiltMax, TiltMin)) {
        transform().setLocalRotation(Quat::euler(_RotatingX, -_RotatingY, 0));
    } else {
        // Without a drag the heading is taken afresh, so a turn made elsewhere is not undone by
        // the next drag.
        _RotatingY = -transform().eulerAngles().y;
    }
    _mouseSensivity = look::sliderValue(SliderSens, _mouseSensivity);
}

namespace {
const Registration reg = registerComponent<ForCamRotate1>("ForCamRotate1", [](auto& t) {
    t.field("SliderSens", &ForCamRotate1::SliderSens);
    t.field("_mouseSensivity", &ForCamRotate1::_mouseSensivity);
    t.field("_RotatingX", &ForCamRotate1::_RotatingX);
    t.field("_RotatingY", &ForCamRotate1::_RotatingY);
    t.field("TiltMax", &ForCamRotate1::TiltMax);
    t.field("TiltMin", &ForCamRotate1::TiltMin);
    t.field("rotatingPanel", &ForCamRotate1::rotatingPanel);
    t.field("Pivot", &ForCamRotate1::Pivot);
});
} // namespace

} // namespace vorgo
