// The render-scale row of the menu's settings: a slider from half the window's width
// and height up to all of it, in steps of 5 %, for the share of pixels the 3D view is
// drawn at (weak machines draw fewer and stretch them; the UI stays sharp), its value
// shown as "75 %". A change holds at once. It is kept in the installation's options
// (options.json in the data folder) when the settings close, not in the stored progress,
// which a new game or the L key wipes: the machine stays as slow after a new game.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace vorgo {

class RenderScaleSetting : public Component {
public:
    ObjectRef ScaleSlider;          // a Slider from 0.5 to 1
    ComponentRef<Text> ScaleValue;  // shows the value in percent

    void onStart() override;
    void onFrame() override;
    void onDeactivate() override; // the settings panel closes: keep the choice
    void onRemove() override;

private:
    void keep();

    float shown_ = -1;
    bool changed_ = false;
};

} // namespace vorgo
