// The rig taking over from its double at the end of a cutscene: it stands where the double
// stands, looks the way it looks, and its camera pivot takes the double camera's tilt.
#pragma once

#include "engine/core/object.h"

namespace vorgo {

// Any of the four may be missing; what is there is applied.
void takeDoublesPlace(GameObject* player, const GameObject* figure, GameObject* cam, const GameObject* figureCam);

} // namespace vorgo
