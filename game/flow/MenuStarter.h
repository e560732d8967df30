// Goes to the main menu as soon as its object becomes active.
#pragma once

#include "engine/core/component.h"

namespace vorgo {

class MenuStarter : public Component {
public:
    void onStart() override;
};

} // namespace vorgo
