// Plays a sound object and switches it off once its clip has played: the keypad buttons'
// beeps, and sound objects that switch themselves off (SelfSound).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class SoundEnder : public Component {
public:
    ObjectRef Sound;
    bool SelfSound = false;

    // Bound to the keypad buttons.
    void SoundOn();
    void SoundEnd();

    void onActivate() override;

private:
    Routine endAfter(double seconds);
};

} // namespace vorgo
