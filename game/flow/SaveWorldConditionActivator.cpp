/*
 * Turns a use of the action button or the E key near an object into world flags on the game
 * manager's SaveWorldCondition. The trigger volume sets Active, without which DoSmthng does
 * nothing. The object's switches, its name and what the player carries decide which flags are set,
 * and then the whole list is saved. The bird house and fence operations skip the Active test, so
 * scene events can call them directly.
 */
#include "game/flow/SaveWorldConditionActivator.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/common/tags.h"
#include "game/flow/ByName.h"
#include "game/flow/SaveWorldCondition.h"
#include "game/items/ActionButton.h"
#include "game/items/Inventory.h"

namespace vorgo {

void SaveWorldConditionActivator::onStart() {
    GameObject* button = action::findButton(world());
    ActionButton = button;
    // The button and the E key in onFrame both end in DoSmthng, so its Active test has to cover
    // both.
    action::listen(button, *this, [this] { DoSmthng(); });
    manager = world().findWithTag(tags::GameManager);
}

void SaveWorldConditionActivator::onFrame() {
    Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void SaveWorldConditionActivator::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void SaveWorldConditionActivator::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

// Looks the manager up again if the reference is empty; the result may still be null, so callers
// have to test it.
SaveWorldCondition* SaveWorldConditionActivator::condition() {
    // Scene events may call before the first frame.
    if (!manager) manager = world().findWithTag(tags::GameManager);
    GameObject* m = manager.get();
    return m ? m->getComponent<SaveWorldCondition>() : nullptr;
}

// The car of the garage is a cutscene component of its own module, read by name.
bool SaveWorldConditionActivator::carReady() const {
    Component* car = byname::find(&gameObject(), "CarInGarage");
    auto tank = byname::get(car, "TankFilled");
    auto marker = byname::get(car, "OpenGateMarker");
    // A missing component, a missing field or one of the wrong type counts as not ready, the same
    // as an unfilled tank.
    if (!tank || !tank->is_boolean() || !tank->get<bool>()) return false;
    if (!marker || !marker->is_string()) return false;
    // The marker is the path of an object, and it has to be active together with its parents: a
    // marker under a hidden parent does not count.
    GameObject* m = world().findPath(marker->get<std::string>());
    return m && m->activeInHierarchy();
}

void SaveWorldConditionActivator::DoSmthng() {
    if (!Active) return;
    SaveWorldCondition* w = condition();
    if (!w) return;
    // The switches are independent, so one object may set several flags in a single use; a flag
    // already at 1 is left alone.
    if (w->ClosetFalled != 1 && ClosetFall) w->ClosetFalled = 1;
    if (w->OwnerRoomOpened != 1 && OwnerRoomOpen) w->OwnerRoomOpened = 1;
    if (w->StairAtticDowned != 1 && StairAtticDown) w->StairAtticDowned = 1;
    if (w->WindowStone != 1 && StoneFromWindow) w->WindowStone = 1;
    const std::string& name = gameObject().name();
    // With no Player set, or one without an inventory, the crowbar counts as not carried and both
    // kinds of boards stay.
    GameObject* p = Player.get();
    const Inventory* inv = p ? p->getComponent<Inventory>() : nullptr;
    const bool crowBar = inv && inv->CrowBar == 1;
    // Boards are recognised by the object's own name, so renaming it in the scene stops the flag
    // from being set.
    if (w->CloseBoardsItem != 1 && name == "CloseBoardsItem" && crowBar) w->CloseBoardsItemSave();
    // The bridge's boards come off with the crowbar too: without it they stay, after a
    // reload as well.
    if (w->BridgeBoards != 1 && name == "BridgeBoards" && crowBar) w->BridgeBoardsSave();
    if (w->CarEscaped != 1 && CarEscaped && carReady()) w->CarEscaped = 1;
    // Has no "already set" test because dungeon progress has no member to compare; every use
    // stores 2 again.
    if (DungeonEnd) w->DungeonEndSave();
    // Runs on each accepted use, even when no flag changed, and so also stores flags that other
    // calls had set in memory only.
    w->SaveWorld();
}

void SaveWorldConditionActivator::birdHouseOpen() {
    if (SaveWorldCondition* w = condition()) {
        w->BirdHouseOpened = 1;
        w->SaveWorld();
    }
}

// Stores the fence flag alone, where birdHouseOpen saves the whole list.
void SaveWorldConditionActivator::FenceClosetSave() {
    if (SaveWorldCondition* w = condition()) w->FenceClosetSave();
}

namespace {
using A = SaveWorldConditionActivator;
const Registration reg = registerComponent<A>("SaveWorldConditionActivator", [](auto& t) {
    t.field("Player", &A::Player);
    t.field("ClosetFall", &A::ClosetFall);
    t.field("OwnerRoomOpen", &A::OwnerRoomOpen);
    t.field("StairAtticDown", &A::StairAtticDown);
    t.field("StoneFromWindow", &A::StoneFromWindow);
    t.field("CarEscaped", &A::CarEscaped);
    t.field("DungeonEnd", &A::DungeonEnd);
    t.field("Active", &A::Active);
    t.field("ActionButton", &A::ActionButton);
    t.field("manager", &A::manager);
    t.op("DoSmthng", &A::DoSmthng);
    t.op("birdHouseOpen", &A::birdHouseOpen);
    t.op("FenceClosetSave", &A::FenceClosetSave);
});
} // namespace

} // namespace vorgo
