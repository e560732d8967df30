// The look-at ray of the player rig: a short ray along the view finds objects tagged
// "Throwing", "ActionObject", "PasswordButton" or "Collectable", offers the shared action
// button while it rests on one, and a press (or E) acts on what it remembers. Grabbing,
// throwing and putting down belong to the grab part and plug in at DoSmthng and Throw.
// The ray passes through trigger volumes, so its targets need a solid collider.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace vorgo {

class RockAmmo;

class PlayerViewRay : public Component {
public:
    // Per-object settings
    int IgnoreRaycast = 0; // layer mask the ray passes through
    float Range = 2;
    ObjectRef Ray;         // the ray starts here and runs along its forward axis
    std::vector<ObjectRef> Hints;

    // State
    ObjectRef ActionButtonParrent, ActionButton, ThrowButton, PutButton;
    ObjectRef GrabPoint, ThrowPoint, DropPoint;
    ObjectRef Player;
    bool UpdateStopper = false;
    bool throwing = false;
    ObjectRef Throwing;
    bool actionObject = false;
    ObjectRef ActionObject;
    bool passwordButton = false;
    ObjectRef PasswordButton;
    bool collectable = false;
    ObjectRef Collectable;
    bool Grabed = false;

    void DoSmthng();
    void ActionButtonOn();
    void RayOut();
    void CheckNDoAction();
    void PressPassBtn();
    void Collect();

    // Grab, throw and put
    float ThrowForce = 10; // impulse along the throw anchor's forward axis
    void GrabThrowing();
    void Throw();
    void Put();
    // Takes a fresh rock from a pile into the hand (from CheckNDoAction).
    void TakeRock(const RockAmmo& pile);

    void onStart() override;
    void onFrame() override;

private:
    void _OnClick() { DoSmthng(); }
    void listenGrabButtons();
    bool mayGrab();
    void hold(GameObject& object);
    GameObject* letGo(GameObject* anchor);
};

} // namespace vorgo
