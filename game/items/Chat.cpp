#include "game/items/Chat.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/items/ActionButton.h"

namespace vorgo {

// The world's removal queue: the line goes on time even if it was switched off meanwhile.
void Chat::onStart() {
    if (ThisIsMessage) world().remove(&gameObject(), chatSpeed);
}

// Every entry starts its own wait; the first to end removes the trigger, which ends
// the others.
void Chat::onTriggerEnter(Collider& other) {
    if (action::isPlayerView(other)) startRoutine(CommentDelay());
}

Routine Chat::CommentDelay() {
    co_await wait(TimetDelay);
    if (GameObject* m = MessageObj.get()) m->setActive(true);
    if (!ThisIsMessage) world().remove(&gameObject());
}

namespace {
const Registration reg = registerComponent<Chat>("Chat", [](auto& t) {
    t.field("chatSpeed", &Chat::chatSpeed);
    t.field("TimetDelay", &Chat::TimetDelay);
    t.field("MessageObj", &Chat::MessageObj);
    t.field("ThisIsMessage", &Chat::ThisIsMessage);
    t.op("showMessage", &Chat::showMessage);
});
} // namespace

} // namespace vorgo
