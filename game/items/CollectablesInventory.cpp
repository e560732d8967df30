/*
 * Keeps which collectables have been found and shows them in the album. CollectIndex is the shared
 * state, with 1 meaning found; it is filled from the store at start and written back by
 * CollectIndexSave. The same slot number selects the store key, the world item, the button and the
 * album model, so these lists must stay in the same order. ItemIndex is the slot whose model the
 * album shows or hides.
 */
#include "game/items/CollectablesInventory.h"

#include <string>
#include <utility>

#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "game/common/keys.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/items/CollectablesItem.h"

namespace vorgo {

namespace {

// Null for an index outside the list as well as for an empty reference, so a scene may fill the
// lists only in part.
GameObject* entry(const std::vector<ObjectRef>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

// A collectable already found is gone from the world: hidden, unseen and not in the way.
void takeAway(GameObject& item) {
    item.setActive(false);
    if (MeshRenderer* r = item.getComponent<MeshRenderer>()) r->setEnabled(false);
    if (CollectablesItem* c = item.getComponent<CollectablesItem>()) setShown(c->Mesh, false);
    if (Collider* c = item.getComponent<Collider>()) c->setEnabled(false);
}

} // namespace

void CollectablesInventory::onStart() {
    // A scene that lists fewer slots still has all 23.
    CollectIndex.resize(kSlots, 0);
    Controls = world().findWithTag(tags::Controls);
    // A slot without a stored key keeps the value the scene gave it.
    if (Store* store = world().services().store)
        for (int k = 0; k < kSlots; ++k)
            if (store->hasKey(keys::collectables[k])) CollectIndex[k] = store->getInt(keys::collectables[k]);
    // Has to follow the loading above, since it depends on the stored value of the map's slot.
    if (found(kMapSlot)) MineDoorOpen();
    for (int k = 0; k < kSlots; ++k) {
        if (!found(k)) continue;
        if (GameObject* b = entry(Buttons, k)) b->setActive(true);
        if (GameObject* item = entry(CollectableItems, k)) takeAway(*item);
    }
    ItemsCountUpdate();
}

bool CollectablesInventory::found(int slot) const {
    // Only the value 1 counts: a slot holding 2 is treated as not found, though CollectIndexSave
    // would write the 2 back unchanged.
    return slot >= 0 && slot < static_cast<int>(CollectIndex.size()) && CollectIndex[slot] == 1;
}

// Changes the list in memory only; the store and ItemCount follow when CollectIndexSave and
// ItemsCountUpdate run.
void CollectablesInventory::markFound(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    CollectIndex.resize(kSlots, 0);
    CollectIndex[slot] = 1;
}

void CollectablesInventory::CollectIndexSave() {
    Store* store = world().services().store;
    if (!store) return;
    // Gives the loop below an element for each slot even if the list was shorter.
    CollectIndex.resize(kSlots, 0);
    for (int k = 0; k < kSlots; ++k) {
        store->setInt(keys::collectables[k], CollectIndex[k]);
        store->flush();
    }
}

// Counts the slots marked found, so a stored value other than 0 or 1 can never push the
// count past the number of slots.
void CollectablesInventory::ItemsCountUpdate() {
    int n = 0;
    for (int k = 0; k < kSlots; ++k) n += found(k) ? 1 : 0;
    ItemCount = n;
}

void CollectablesInventory::ShowCollectables() {
    // The camera is looked up at each opening, so the canvas gets the one that carries the tag
    // now.
    if (GameObject* canvasObject = InventCanvas.get())
        if (Canvas* canvas = canvasObject->getComponent<Canvas>()) canvas->worldCamera = world().findWithTag(tags::MainCamera);
    if (GameObject* model = entry(Collectables, ItemIndex)) model->setActive(true);
    setShown(Camera, true);
    // The notice may still be on from an earlier ShowAlbum that found nothing.
    setShown(NothingFound, false);
    ShowInventary();
    setShown(ObjectTurnPan, true);
    // Catches up with slots found since the start; buttons are only switched on here, never off.
    for (int k = 0; k < kSlots; ++k)
        if (found(k))
            if (GameObject* b = entry(Buttons, k)) b->setActive(true);
}

void CollectablesInventory::HideCollectables() {
    // Relies on ItemIndex still naming the model that was shown; change it first and the old model
    // stays visible.
    if (GameObject* model = entry(Collectables, ItemIndex)) model->setActive(false);
    setShown(Camera, false);
    setShown(ObjectTurnPan, false);
}

void CollectablesInventory::ShowInventary() {
    setShown(Controls, false);
    setShown(InventoryPan, true);
}

// Closes the panel and brings the controls back, but leaves the model, its camera and
// ObjectTurnPan to HideCollectables.
void CollectablesInventory::HideInventory() {
    setShown(Controls, true);
    setShown(InventoryPan, false);
}

// Swaps the first entry of MineDoors for the second; with a single entry that one is just hidden.
void CollectablesInventory::MineDoorOpen() {
    if (MineDoors.empty()) return;
    setShown(MineDoors[0], false);
    if (MineDoors.size() > 1) setShown(MineDoors[1], true);
}

void CollectablesInventory::ShowAlbum() {
    // Prefers the slot viewed last and otherwise takes the lowest one found: with ItemIndex 5 not
    // found and slots 2 and 7 found, the loop stops at 2.
    int slot = found(ItemIndex) ? ItemIndex : -1;
    for (int k = 0; slot < 0 && k < kSlots; ++k)
        if (found(k)) slot = k;
    // With nothing found the panel still opens, with the notice in place of a model.
    if (slot < 0) {
        ShowInventary();
        setShown(NothingFound, true);
        return;
    }
    // The order matters: the old model is hidden while ItemIndex still points to it, then the
    // index moves and the new model is shown.
    HideCollectables();
    ItemIndex = slot;
    ShowCollectables();
}

bool CollectablesInventory::open() const {
    GameObject* pan = InventoryPan.get();
    // A panel that is on itself but sits under a hidden parent counts as closed.
    return pan && pan->activeInHierarchy();
}

namespace {

// Registers one operation per slot, because each is a separate instance of CollectSlot: slot 0 is
// named "Collect" without a number, slot 1 "Collect1", and so on up to "Collect22".
template <class T, int... K>
void registerCollects(T& t, std::integer_sequence<int, K...>) {
    (t.op(K == 0 ? std::string("Collect") : "Collect" + std::to_string(K), &CollectablesInventory::CollectSlot<K>), ...);
}

const Registration reg = registerComponent<CollectablesInventory>("CollectablesInventory", [](auto& t) {
    using C = CollectablesInventory;
    t.field("CollectIndex", &C::CollectIndex);
    t.field("Collectables", &C::Collectables);
    t.field("CollectableItems", &C::CollectableItems);
    t.field("Buttons", &C::Buttons);
    t.field("Camera", &C::Camera);
    t.field("ObjectTurnPan", &C::ObjectTurnPan);
    t.field("InventCanvas", &C::InventCanvas);
    t.field("InventoryPan", &C::InventoryPan);
    t.field("ItemIndex", &C::ItemIndex);
    t.field("MineDoors", &C::MineDoors);
    t.field("NothingFound", &C::NothingFound);
    t.field("ItemCount", &C::ItemCount);
    t.field("Controls", &C::Controls);
    t.op("CollectIndexSave", &C::CollectIndexSave);
    t.op("ItemsCountUpdate", &C::ItemsCountUpdate);
    t.op("ShowCollectables", &C::ShowCollectables);
    t.op("HideCollectables", &C::HideCollectables);
    t.op("ShowInventary", &C::ShowInventary);
    t.op("HideInventory", &C::HideInventory);
    t.op("MineDoorOpen", &C::MineDoorOpen);
    t.op("ShowAlbum", &C::ShowAlbum);
    // The sequence runs from 0 to kSlots - 1, so the set of operations follows the number of
    // slots.
    registerCollects(t, std::make_integer_sequence<int, C::kSlots>{});
});

} // namespace

} // namespace vorgo
