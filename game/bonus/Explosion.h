// A blast (the bomb's templates): everything moving that enters its volume is thrown up
// and out, away from its centre along the ground. Rag-doll bones ("Bone") fly harder.
// The outward push grows with the distance from the centre (the direction is not
// normalised), and a body right above or below the centre is only lifted.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class Explosion : public Component {
  public:
    Vec3 ImpulseDirection; // the last push direction, along the ground

    void onTriggerEnter(Collider& other) override;
};

} // namespace vorgo
