// Keeps the joystick hidden from level start until something in the scene (an animation,
// a scene setting, a script) raises Activated; from then on the joystick stays.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class JoystickUpper : public Component {
public:
    ObjectRef Joystick; // the object with the DinamicJoystick
    bool Activated = false;

    void onStart() override;
    void onFrame() override;
};

} // namespace vorgo
