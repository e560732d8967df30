// Shows the look sensitivity: the slider's value written into a label every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace vorgo {

class Settings : public Component {
public:
    ComponentRef<Text> CameraSens;
    ObjectRef SensSlider;

    void onFrame() override;
};

} // namespace vorgo
