// Lifted and turned by its constant force while a magnet (tagged "Magnet") is in its
// trigger volume; let go when the magnet leaves.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class MagneticStuff : public Component {
public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

} // namespace vorgo
