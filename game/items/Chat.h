// A line that shows by itself TimetDelay seconds after the player's view first reaches
// this volume; the trigger then goes (it speaks once). A message object (ThisIsMessage)
// is the line itself: it removes itself chatSpeed seconds after it first shows.
#pragma once

#include "engine/core/collision.h"
#include "engine/core/object.h"

namespace vorgo {

class Chat : public Component {
public:
    float chatSpeed = 0;     // lifetime of a message object
    float TimetDelay = 0;    // from the view's entry to the line
    ObjectRef MessageObj;    // the line shown
    bool ThisIsMessage = false;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    void showMessage() {}

private:
    Routine CommentDelay();
};

} // namespace vorgo
