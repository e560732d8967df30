// Something the player can look at and ask about: the action button (or E) shows a
// remark for a while. A remark with a timed hint hides after its HintTime, any other
// one 5 s after each ask.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class Comments : public Component {
public:
    // Per-object settings
    ObjectRef ActionButton; // may be empty: then only E asks
    ObjectRef Comment;      // the text shown

    // State
    bool Active = false;    // the view trigger is inside this object's volume

    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void DoSmthng();
    void HideComment();

private:
    Routine HideCommentDelay();
};

} // namespace vorgo
