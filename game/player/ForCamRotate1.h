// The one-object look: turns only its own object, heading and pitch together, by the
// look panel's drag.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class Rotation_Panel;

class ForCamRotate1 : public Component {
public:
    ObjectRef SliderSens;
    float _mouseSensivity = 0;
    float _RotatingX = 0; // pitch, degrees, positive looks down
    float _RotatingY = 0; // minus the heading, degrees
    float TiltMax = 80, TiltMin = 80;
    ComponentRef<Rotation_Panel> rotatingPanel;
    ObjectRef Pivot;

    void onStart() override;
    void onFrame() override;
};

} // namespace vorgo
