// Every door, wardrobe and door-like lid of the house: the player opens and closes it with
// the action button; a locked one shows a hint until its key was picked; a wardrobe
// closed on the player hides him from Vorgo; Vorgo opens unlocked doors on his way and
// closes them behind him, wardrobes excepted.
#pragma once

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class Animator;

class Doors : public Component {
  public:
    // Per-object settings
    ObjectRef Hint;
    float HintTime = 5;
    ObjectRef OpenComment;
    bool Locked = false;
    bool pickedKey = false;
    bool LevelDoor = false;
    bool MetalDoor = false;
    bool Drobe = false;
    ObjectRef HideTrigger;
    ObjectRef NeedUnlock;
    ObjectRef ClosetOpenTrigger;
    ObjectRef HideObject;

    // State
    bool Active = false;
    bool Open = false;
    ComponentRef<Animator> animator;
    ObjectRef ActionButtonParrent, ActionButton, Player, Manager, Enemy;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
    void DeactivateUse();

  private:
    Routine ShowHint();
    Routine NextLevel();
    Routine UnlockDelay();
    void fire(const char* trigger);
    void setCollider(bool on);
    void hideButton();
};

} // namespace vorgo
