// A thing that plays its animation when the action button (or E) is pressed while the
// view trigger is in its volume: often a short cutscene, in which the rig is hidden and
// a double of the player acts, filmed by the double's camera. When the controller
// reaches "End" or "End1" the rig takes the double's pose and comes back, the interface
// returns, and the component removes itself: each one works once. "Bandage (1)" also
// cuts the bandage of the hurt hand when the garden scissors are held.
//
// Controller vocabulary: triggers "Do" and "Do1"; playing states "Do", "Do1"; end
// states "End", "End1". Scene animations may call EndScene() and HurtArm().
#pragma once

#include <vector>

#include "engine/core/collision.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace vorgo {

class Animator;

class InteractionObj : public Component {
public:
    // Per-object settings
    ObjectRef PlayerCam;        // the rig's camera pivot
    ObjectRef ScenePlayer;      // the double; where it ends is where the player resumes
    ObjectRef ScenePlayerCam;   // the double's camera; its tilt becomes the pivot's
    ObjectRef FlashLight;
    ObjectRef ActionButton;     // replaced at start by the shared button
    ObjectRef UI;               // the interface root, hidden during a cutscene
    bool otherObj = false;      // a press also shows OtherObj
    ObjectRef OtherObj;         // an InteractionObj on it with needActivate is armed 1 s later
    bool Activate = false;      // armed: a press fires "Do1" instead of "Do"
    bool needActivate = false;  // wants arming by the object that names it as OtherObj
    // Asks for the object to go 0.1 s after the end; the wait belongs to this component,
    // which is gone by then, so the object stays (as the game has always had it).
    bool NeedOff = true;
    bool flashLight = false;    // the flashlight is hidden while the animation plays
    bool Cutscene = false;      // the press hides the rig and the interface at once
    std::vector<ObjectRef> Hint; // [0]: the bandage cannot be cut; [1]: it was cut
    bool Called = false;        // the end ran; set again at each end

    // State
    ComponentRef<Animator> animator;
    ObjectRef Player;           // the rig root, by its tag
    ObjectRef ActionButtonParrent;
    bool Active = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
    void EndScene();
    // The moment the hand is hurt: the rig's inventory marks it and is saved.
    void HurtArm();

private:
    void _OnClick() { DoSmthng(); }
    void cutBandage();
    void showHint(size_t index);
    Routine armOther(ObjectRef other);
    Routine switchOffLater();
};

} // namespace vorgo
