// Sets the scene's fog and ambient light when it starts; colours as bytes 0..255.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class FogChanger : public Component {
public:
    int R = 0, G = 0, B = 0, A = 0;
    int R_am = 0, G_am = 0, B_am = 0, A_am = 0;

    void onStart() override;
};

} // namespace vorgo
