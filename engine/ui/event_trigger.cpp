/*
 * Passes a pointer press or release first to the scene bindings and then to the run-time handlers;
 * drags go to run-time handlers only.
 */
#include "engine/ui/event_trigger.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace vorgo {

// The scene bindings in pointerDown and pointerUp stay.
void EventTrigger::removeAllListeners() {
    down_.clear();
    up_.clear();
    drag_.clear();
}

void EventTrigger::onPointerDown(const PointerData& p) {
    // Copied, because a bound call may change the list being walked.
    std::vector<UiCall> calls = pointerDown;
    for (const UiCall& c : calls) invoke(c, world());
    down_.call(p);
}

void EventTrigger::onDrag(const PointerData& p) { drag_.call(p); }

void EventTrigger::onPointerUp(const PointerData& p) {
    std::vector<UiCall> calls = pointerUp;
    for (const UiCall& c : calls) invoke(c, world());
    up_.call(p);
}

namespace {
const Registration reg = registerComponent<EventTrigger>("EventTrigger", [](auto& t) {
    t.field("pointerDown", &EventTrigger::pointerDown);
    t.field("pointerUp", &EventTrigger::pointerUp);
});
}

} // namespace vorgo
