// The look component of the player rig: turns the rig's heading and the camera pivot's
// pitch by the look panel's drag, at the sensitivity of the settings slider. Anything that
// places the player sets _RotatingX and _RotatingY too, or the next frame turns it back.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class Rotation_Panel;

class ForCamRotate : public Component {
public:
    ObjectRef SliderSens;       // the settings slider whose value is the sensitivity
    float _mouseSensivity = 0;  // the scene's value until the first frame reads the slider
    float _RotatingX = 0;       // camera pitch, degrees, positive looks down
    float _RotatingY = 0;       // minus the rig's heading, degrees
    float TiltMax = 80, TiltMin = 80;
    ComponentRef<Rotation_Panel> rotatingPanel;
    ObjectRef Pivot;            // "FirstPersonCharacter"

    void onStart() override;
    void onFrame() override;
};

namespace look {
// The pitch after a drag of dy pixels at k degrees a pixel: at most TiltMax, then at
// least -TiltMin.
float tilt(float pitch, float dy, float k, float tiltMax, float tiltMin);
// The slider's value, or `fallback` without one.
float sliderValue(const ObjectRef& slider, float fallback);
// One frame of a drag on the look panel (or of the captured mouse, which the panel
// follows): turns `pitch` and `yaw` (minus the heading) at `sensitivity` / 100 degrees a
// pixel. False when nothing drags, and the angles are untouched.
bool drag(Rotation_Panel* panel, float sensitivity, float& pitch, float& yaw, float tiltMax, float tiltMin);
// The camera pivot: a child of `root` by that name, else any object so named.
GameObject* findPivot(GameObject& root);
// The scene's look panel: one that is switched on first (the album's turn panel waits
// switched off until its viewer opens), else any.
Rotation_Panel* findPanel(const World& world);
} // namespace look

} // namespace vorgo
