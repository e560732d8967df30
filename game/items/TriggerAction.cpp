/*
 * Each of the two operations sets the shown state of both objects instead of toggling it, so
 * repeating a call changes nothing and the latest call decides which object is seen.
 */
#include "game/items/TriggerAction.h"

#include "engine/core/reflect.h"

#include "game/common/objects.h"

namespace vorgo {

void TriggerAction::ActivateObj1() {
    setShown(Obj1, true);
    setShown(Obj2, false);
}

void TriggerAction::ActivateObj2() {
    setShown(Obj1, false);
    setShown(Obj2, true);
}

namespace {
const Registration reg = registerComponent<TriggerAction>("TriggerAction", [](auto& t) {
    t.field("Obj1", &TriggerAction::Obj1);
    t.field("Obj2", &TriggerAction::Obj2);
    t.op("ActivateObj1", &TriggerAction::ActivateObj1);
    t.op("ActivateObj2", &TriggerAction::ActivateObj2);
});
} // namespace

} // namespace vorgo
