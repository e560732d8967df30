/*
 * Links the arena's animation to its controller: the controller is looked up by name at start, and
 * the order is then passed on to its FirstSpawn.
 */
#include "game/bonus/DuckOrder.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/bonus/DuckControllerBonus.h"
#include "game/common/names.h"

namespace vorgo {

void DuckOrder::onStart() {
    DuckController = world().find(names::DuckController);
}

void DuckOrder::DucksOrder() {
    // With no controller object, or none with the component, the order does nothing.
    if (GameObject* c = DuckController.get())
        if (auto* controller = c->getComponent<DuckControllerBonus>()) controller->FirstSpawn();
}

namespace {
const Registration reg = registerComponent<DuckOrder>("DuckOrder", [](auto& t) {
    t.field("DuckController", &DuckOrder::DuckController);
    t.op("DucksOrder", &DuckOrder::DucksOrder);
});
} // namespace

} // namespace vorgo
