// Makes a splash on the surface when its object falls into water (a volume tagged "Water").
#pragma once

#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class ForWaterSplash : public Component {
public:
    TemplateRef Splash;

    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
