// The duck arena's controller, on the object named "DuckController": after the opening
// pair (FirstSpawn, started by Vorgo's order) a little duck comes out of a spawn point
// every [MinTime, MaxTime] seconds while fewer than MaxLittleDuckNumber are about. It
// keeps the kills of this run and the best run ("KilledDuckRecord"), shown on the play
// screen every frame and on the defeat panel by RecordInit. Every EveryNKilledDucks-th
// kill allows one more muscle duck at a time (MaxMuscleDuckNumber, which limits the
// little ducks' turning); MaxMuscleDuckPlus raises it up to MaxMuscleDuckClamp.
// The arena's own animations (after "Do" on this object) call the operations that no
// code calls: MusicOn, HintOn, VorgoOrderAnim, DuckOrder, MaxMuscleDuckPlus.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"
#include "engine/ui/text.h"

namespace vorgo {

class DuckControllerBonus : public Component {
  public:
    // Per-object settings
    float MinTime = 3, MaxTime = 6; // between two spawn attempts
    int MaxLittleDuckNumber = 3;
    int MaxMuscleDuckNumber = 1; // raised during play
    int MaxMuscleDuckClamp = 4;  // what MaxMuscleDuckPlus does not go past
    int EveryNKilledDucks = 3;   // 0: kills never raise the limit
    std::vector<ObjectRef> Spawns; // the first one also serves the opening pair
    TemplateRef LittleDuck;
    ObjectRef VorgoOnCouch; // animation controller with "Order", and a DuckOrder
    ComponentRef<Text> DuckCounter, RecordCounter;         // the play screen
    ComponentRef<Text> KilledDucksTx, KilledDuckRecordTx;  // the defeat panel
    ObjectRef Hint;  // a text with a Hints
    ObjectRef Music;

    // Run-time state
    float Timer = 0;
    int CurrentLittleDuckNumber = 0, CurrentMuscleDuckNumber = 0;
    bool CanSpawn = false;
    int KilledDucks = 0;
    int KilledDuckRecord = 0; // kept under "KilledDuckRecord"

    void onStart() override;
    void onFrame() override;

    void FirstSpawn();
    void SaveRecord();
    void RecordInit();
    void KillDuckCount();
    void MaxMuscleDuckPlus();
    void VorgoOrderAnim();
    void DuckOrder();
    void HintOn();
    void MusicOn();

  private:
    void spawnAttempt();
    GameObject* spawnLittleDuck(const ObjectRef& at);
    Routine SecondDuck();
};

} // namespace vorgo
