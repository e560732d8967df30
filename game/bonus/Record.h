// The cannon arena's score: the copies stopped in this run and the best run, kept under
// "recordCounter". On the game manager's object; the brain counts the knock-outs and the
// player's capture saves the record (both reach it by name).
#pragma once

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace vorgo {

class Record : public Component {
  public:
    // Public state
    int vorgoCounter = 0;  // copies knocked out in this run
    int recordCounter = 0; // the best run; the setting stands until one is stored

    // Per-object settings
    ObjectRef Records;                // the score panel, shown in the arena only
    ComponentRef<Text> VorgoCounter;  // labels that show the two counts as plain numbers
    ComponentRef<Text> RecordCounter;

    void onStart() override;
    void onFrame() override;

    // Keeps this run's count if it beats the record, stored at once.
    void SaveRecord();
};

} // namespace vorgo
