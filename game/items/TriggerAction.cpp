#include "game/items/TriggerAction.h"

#include "engine/core/reflect.h"

namespace vorgo {

namespace {
void show(const ObjectRef& r, bool on) {
    if (GameObject* o = r.get()) o->setActive(on);
}
} // namespace

void TriggerAction::ActivateObj1() {
    show(Obj1, true);
    show(Obj2, false);
}

void TriggerAction::ActivateObj2() {
    show(Obj1, false);
    show(Obj2, true);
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
