// A thing worked by looking at it and pressing the action button (the look-at ray calls
// CheckAvailable, then DoSmthng): a box or toolbox that opens and closes, a panel held by
// bolts that opens once they are out, a dig spot the ray no longer meets once used, a
// cutscene started, two objects swapped, the dungeon's wall broken. The switches say
// which of these one press does; they run in that order. Tagged "ActionObject".
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace vorgo {

class Animator;

class ActionObject : public Component {
public:
    // Per-object settings
    ObjectRef AnimatorObj;       // its controller is driven; empty: the object's own
    bool ByTool = false;         // worked with a tool: the button leaves it alone
    bool DigObject = false;      // a press takes the own collider out of the ray's way
    bool ScrewedObject = false;  // a panel: opens or closes once no bolts are left
    int bolt = 0;                // bolts still holding it
    bool Box = false;            // opens or closes
    bool Cutscene = false;       // a press switches LinkObject on
    bool Swap = false;           // SwapedObjcts[0] off, [1] on
    std::vector<ObjectRef> SwapedObjcts;
    // What it is depends on the switches: the box's or panel's contents (their colliders
    // work only while open), the cutscene object, the panel a bolt holds, the dungeon's
    // cutscene controller.
    ObjectRef LinkObject;
    ObjectRef ActionSoundEnd;    // switched on after every press

    // State
    ComponentRef<Animator> m_Animator;
    bool Open = false;
    bool Available = false;

    void onStart() override;

    void CheckAvailable();
    void DoSmthng();
    // On a bolt: one bolt less on the panel its LinkObject names, and the bolt goes.
    void ScrewBolt();

private:
    void setOpen(bool open);
};

} // namespace vorgo
