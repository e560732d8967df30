/*
 * Keeps the item flags and moves them to and from the store. onCreate reads the stored flags, the
 * small setters change them in memory, and SaveInventory writes them all out; mysteryKey also
 * writes its own at once. Loading and saving both go through flag, so they agree on which field
 * belongs to which key.
 */
#include "game/items/Inventory.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/common/keys.h"

namespace vorgo {

// The field of keys::inventory[i]: the stored order differs from the field order.
int* Inventory::flag(int keyIndex) {
    int* const byKey[] = {&GarageKey, &CrowBar, &HairPin, &Canister, &GardenScissors, &DamagedHand, &MysteryKey};
    return byKey[keyIndex];
}

void Inventory::onCreate() {
    Store* store = world().services().store;
    if (!store) return;
    // A key that was never stored leaves its field as it was, so a new game starts from the
    // fields' own values.
    for (int i = 0; i < static_cast<int>(keys::inventory.size()); ++i)
        if (store->hasKey(keys::inventory[i])) *flag(i) = store->getInt(keys::inventory[i]);
}

void Inventory::garageKey() { GarageKey = 1; }
void Inventory::crowBar() { CrowBar = 1; }
void Inventory::hairPin() { HairPin = 1; }
void Inventory::canister() { Canister = 1; }
void Inventory::gardenScissors() { GardenScissors = 1; }
void Inventory::DamageHand() { DamagedHand = 1; }

void Inventory::mysteryKey() {
    MysteryKey = 1;
    if (Store* store = world().services().store) {
        store->setInt(keys::MysteryKey, 1);
        store->flush();
    }
}

// Zeros are written too, so a flag that has gone back to 0 replaces a stored 1.
void Inventory::SaveInventory() {
    Store* store = world().services().store;
    if (!store) return;
    for (int i = 0; i < static_cast<int>(keys::inventory.size()); ++i) {
        store->setInt(keys::inventory[i], *flag(i));
        store->flush();
    }
}

namespace {
const Registration reg = registerComponent<Inventory>("Inventory", [](auto& t) {
    t.field("CrowBar", &Inventory::CrowBar);
    t.field("GarageKey", &Inventory::GarageKey);
    t.field("HairPin", &Inventory::HairPin);
    t.field("Canister", &Inventory::Canister);
    t.field("GardenScissors", &Inventory::GardenScissors);
    t.field("DamagedHand", &Inventory::DamagedHand);
    t.field("MysteryKey", &Inventory::MysteryKey);
    t.op("garageKey", &Inventory::garageKey);
    t.op("crowBar", &Inventory::crowBar);
    t.op("hairPin", &Inventory::hairPin);
    t.op("canister", &Inventory::canister);
    t.op("gardenScissors", &Inventory::gardenScissors);
    t.op("DamageHand", &Inventory::DamageHand);
    t.op("mysteryKey", &Inventory::mysteryKey);
    t.op("SaveInventory", &Inventory::SaveInventory);
});
} // namespace

} // namespace vorgo
