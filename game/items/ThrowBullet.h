// A loose object the player can pick up and throw. It counts as a projectile
// ("ThrowBullet") while it moves at 5 m/s or more and as a plain pickable object
// ("Throwing") below that; it breaks in "BreakThrowing" volumes only while fast, and it
// can vanish a while after it was let go unless it lies in a "StopTimer" zone.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/component.h"
#include "engine/core/services.h"

namespace vorgo {

class ThrowBullet : public Component {
public:
    static constexpr float kBulletSpeed = 5;

    TemplateRef Debris;     // the broken pieces
    float TimerOff = 0;     // seconds after release until it vanishes; 0 or less: never
    float timer = 0;        // seconds left
    bool isCounting = false;

    void Crash();
    void StartTime() { isCounting = true; }
    void ResetStopTimer();

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace vorgo
