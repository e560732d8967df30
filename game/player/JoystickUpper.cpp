#include "game/player/JoystickUpper.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/player/DinamicJoystick.h"

namespace vorgo {

void JoystickUpper::onStart() {
    GameObject* joystick = Joystick.get();
    if (!joystick) return;
    if (auto* stick = joystick->getComponent<DinamicJoystick>()) {
        // A finger held since the load must not leave the ring up or the player walking.
        stick->onPointerUp({});
    }
    joystick->setActive(false);
}

void JoystickUpper::onFrame() {
    if (!Activated) return;
    // On a desktop set-up the keys walk and the joystick stays away.
    bool desktop = world().services().settings.controls == ControlScheme::Desktop;
    if (GameObject* joystick = Joystick.get(); joystick && !desktop) joystick->setActive(true);
    Activated = false;
}

namespace {
const Registration reg = registerComponent<JoystickUpper>("JoystickUpper", [](auto& t) {
    t.field("Joystick", &JoystickUpper::Joystick);
    t.field("Activated", &JoystickUpper::Activated);
});
} // namespace

} // namespace vorgo
