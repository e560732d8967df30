// Shows an advert when its object is first activated.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class AdStarter : public Component {
public:
    ObjectRef mainManager;
    void onStart() override;
};

} // namespace vorgo
