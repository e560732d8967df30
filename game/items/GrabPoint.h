// The anchor that carries a held object: it copies the position of a point in front of
// the view and turns towards a target with some lag, so the object sways as the view
// turns.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class GrabPoint : public Component {
public:
    ObjectRef Target;          // the point the anchor turns to face
    ObjectRef Player;          // the anchor sits where this object is
    float RotationalDamp = 0.6f;

    void onFrame() override;
};

} // namespace vorgo
