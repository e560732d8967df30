// On Vorgo's couch figure in the duck arena: his order starts the opening pair of ducks
// (the arena's animation calls DucksOrder at the end of his gesture).
#pragma once

#include "engine/core/object.h"

namespace vorgo {

class DuckOrder : public Component {
  public:
    ObjectRef DuckController; // the object named "DuckController", found before the first frame

    void onStart() override;
    void DucksOrder();
};

} // namespace vorgo
