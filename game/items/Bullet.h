// A projectile (the cannon's box): tagged "Bullet" while it moves at 8 m/s or more and
// "Untagged" below, so only a fast one knocks a duck out; it is gone 4 s after it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/services.h"

namespace vorgo {

class Bullet : public Component {
public:
    static constexpr float kBulletSpeed = 8;
    static constexpr double kLifetime = 4;

    TemplateRef BoxDebris; // the broken box

    void Crash();

    void onStart() override;
    void onFrame() override;
};

} // namespace vorgo
