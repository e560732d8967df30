/*
 * Works on lock flags in two independent ways. At start it compares its item switches with the
 * player's inventory once and clears the lock on its own object for a match. As a location it
 * drives the linked door's lock from trigger events: cleared while the player stays inside, set
 * when the player leaves.
 */
#include "game/items/Unlocker.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/tags.h"
#include "game/flow/LevelPortal.h"
#include "game/items/Inventory.h"
#include "game/props/Doors.h"

namespace vorgo {

namespace {

void unlockDoor(GameObject& o) {
    if (Doors* d = o.getComponent<Doors>()) d->Locked = false;
}

} // namespace

// The inventory read its flags at creation, so they are there before the first frame.
void Unlocker::onStart() {
    GameObject* player = world().findWithTag(tags::Player);
    const Inventory* inv = player ? player->getComponent<Inventory>() : nullptr;
    // Without a tagged player, or without an Inventory on it, the locks stay as they were set.
    if (!inv) return;
    GameObject& self = gameObject();
    // Both the switch here and an inventory flag of exactly 1 are needed.
    if (GarageKey && inv->GarageKey == 1) unlockDoor(self);
    if (CrowBar && inv->CrowBar == 1) unlockDoor(self);
    if (HairPin && inv->HairPin == 1)
        if (LevelPortal* p = self.getComponent<LevelPortal>()) p->Locked = false;
    if (MysteryKey && inv->MysteryKey == 1) unlockDoor(self);
}

void Unlocker::setLinkedLock(bool locked) {
    if (GameObject* o = LinkedObject.get())
        if (Doors* d = o->getComponent<Doors>()) d->Locked = locked;
}

// Clearing on stay also undoes a lock that other code sets while the player is inside. Before the
// first visit the door keeps its own setting, as onStart does not touch it.
void Unlocker::onTriggerStay(Collider& other) {
    if (LocationUnlocker && other.gameObject().compareTag(tags::Player)) setLinkedLock(false);
}

// Locked again on the way out, even while the door stands open.
void Unlocker::onTriggerExit(Collider& other) {
    if (LocationUnlocker && other.gameObject().compareTag(tags::Player)) setLinkedLock(true);
}

namespace {
const Registration reg = registerComponent<Unlocker>("Unlocker", [](auto& t) {
    t.field("GarageKey", &Unlocker::GarageKey);
    t.field("CrowBar", &Unlocker::CrowBar);
    t.field("HairPin", &Unlocker::HairPin);
    t.field("MysteryKey", &Unlocker::MysteryKey);
    t.field("LocationUnlocker", &Unlocker::LocationUnlocker);
    t.field("LinkedObject", &Unlocker::LinkedObject);
});
} // namespace

} // namespace vorgo
