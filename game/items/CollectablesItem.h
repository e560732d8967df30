// A collectable lying in the world, tagged "Collectable" so that the look-at ray takes it
// with the action button. Taking it marks its slot in the album (stored at once), opens
// the album's viewer on it and removes it; the map ("MapCollectable (1)") also opens the
// mine at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/services.h"

namespace vorgo {

class CollectablesItem : public Component {
public:
    // Per-object settings
    int ItemIndex = 0;          // its slot, 0 to 22
    ObjectRef ActionButton;
    TemplateRef PickUpSound;    // optional
    ObjectRef Mesh;             // optional: the visible model

    // State
    ObjectRef Inventory;        // the album (tag "Inventory")
    ObjectRef pickUpSound;      // the spawned copy of the sound

    static constexpr const char* kMapName = "MapCollectable (1)";

    void onStart() override;

    void DoSmthng();
};

} // namespace vorgo
