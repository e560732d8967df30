// The on-screen controls as a desktop with a captured mouse wants them: the touch-only
// parts (the joystick area, the look panel's hint) hidden, and a dot in the middle of the
// view while the mouse is captured, and a line saying how to capture it while it is free
// in play. Touch play and headless runs leave everything as the scene has it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class DesktopHud : public Component {
public:
    ObjectRef Crosshair;
    ObjectRef ClickHint;   // "click to look around"
    std::vector<ObjectRef> TouchOnly;

    void onStart() override;
    void onFrame() override;

private:
    bool desktop() const;
};

} // namespace vorgo
