// On the player's camera, next to its ScreenFog: the camera's trigger volume dipping into
// water (tagged "Water") splashes and fogs the view; coming out clears it. The checkpoint
// teleporter calls FogOff itself, since a teleported camera never leaves the water.
#pragma once

#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class UnderWaterCam : public Component {
public:
    TemplateRef Splash;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void FogOn();
    void FogOff();
};

} // namespace vorgo
