/*
 * Turns its object a little each frame, scaled by the frame time, unless the linked panel reports
 * a drag; with no panel linked it turns without a break.
 */
#include "game/items/TurnTable.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/player/Rotation_Panel.h"

namespace vorgo {

void TurnTable::onFrame() {
    if (Rotation_Panel* p = TurnPanel.get(); p && p->isDragging) return;
    Transform& t = transform();
    // At the default Speed of 25, a frame of 0.02 s adds half a degree.
    t.setLocalRotation(Quat::euler(0, Speed * world().time().deltaTime, 0) * t.localRotation());
}

namespace {
const Registration reg = registerComponent<TurnTable>("TurnTable", [](auto& t) {
    t.field("Speed", &TurnTable::Speed);
    t.field("TurnPanel", &TurnTable::TurnPanel);
});
} // namespace

} // namespace vorgo
