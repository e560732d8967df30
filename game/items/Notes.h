// A note to read: the action button (or E) opens its reading panel, which stays open
// until the panel's close control calls HideNote. A brick note also hides its brick.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class Notes : public Component {
public:
    // Per-object settings
    ObjectRef ActionButton; // may be empty: then only E opens it
    ObjectRef Note;         // the reading panel
    bool brickNote = false;
    ObjectRef BrickNote;    // hidden once a brick note is read

    // State
    bool Active = false;

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
    void HideNote();
};

} // namespace vorgo
