// An openable container (drawer, lid, box), used with the action button. One that holds
// something shows it when opened and then stays open for good; a locked one opens only
// when set so in the scene (pickedKey).
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class Animator;

class OpenSmn : public Component {
public:
    // Per-object settings
    bool Locked = false;
    bool pickedKey = false; // a locked container that may be used anyway
    bool Filled = false;    // holds Object
    ObjectRef Object;       // the content, shown when opened

    // State
    bool Active = false;
    bool Open = false;
    ComponentRef<Animator> animator;
    ObjectRef ActionButtonParrent, ActionButton, Player;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();

private:
    void fire(const char* trigger);
};

} // namespace vorgo
