// A cutscene set off by looking: the rig's view trigger entering this object's trigger
// volume fires "Do" on the object's own Animator `Delay` seconds later. While the
// controller plays "Do" or "Do1" the rig and the interface stay hidden and a double of
// the player acts in the animation; on "End" or "End1" the rig takes the double's pose
// and comes back, once per pass. The volume stays armed: every entry fires "Do" again.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class Animator;

class ViewInteraction : public Component {
public:
    // Per-object settings
    float Delay = 0;        // seconds from entering to the trigger "Do"
    bool otherObj = false;  // hide OtherObj on entering
    ObjectRef OtherObj;
    bool Cutscene = false;  // the flashlight goes off on entering
    bool flashLight = false; // the flashlight is hidden while the animation plays
    ObjectRef UI;           // the in-game interface root
    ObjectRef ActionButton;
    ObjectRef Player;       // the rig root
    ObjectRef PlayerCam;    // the rig's camera pivot
    ObjectRef ScenePlayer;  // the double; where it ends is where the player resumes
    ObjectRef ScenePlayerCam;
    ObjectRef FlashLight;

    // State
    ComponentRef<Animator> animator;
    bool Called = false;    // the end step ran and no playing state came since

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine doLater();
    void resume();
};

} // namespace vorgo
