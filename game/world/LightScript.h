// A lamp that fades in while the player is near (or, with TriggerLight, while he stands
// in its trigger volume) and fades out again, 0.03 of intensity per step.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class Light;

class LightScript : public Component {
public:
    float availableDistance = 0;
    bool TriggerLight = false;
    float Brightness = 0;
    float Distance = 0;
    ComponentRef<Light> Lightcomponent;
    ObjectRef Player;
    bool LightOn = false;

    static constexpr float kStep = 0.03f;

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void brighten(Light& light) const;
    void fadeOut(Light& light) const;
};

} // namespace vorgo
