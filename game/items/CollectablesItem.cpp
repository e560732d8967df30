#include "game/items/CollectablesItem.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/items/CollectablesInventory.h"

namespace vorgo {

void CollectablesItem::onStart() { Inventory = world().findWithTag(tags::Inventory); }

void CollectablesItem::DoSmthng() {
    GameObject& self = gameObject();
    // Two presses in one frame take it once: the first already sent it away.
    if (self.isRemoving()) return;
    world().log().info("ok");
    self.setActive(false);
    if (PickUpSound) pickUpSound = world().spawn(*PickUpSound, transform().position(), transform().rotation());
    setShown(ActionButton, false);

    GameObject* albumObject = Inventory.get();
    CollectablesInventory* album = albumObject ? albumObject->getComponent<CollectablesInventory>() : nullptr;
    if (album) {
        album->markFound(ItemIndex);
        album->CollectIndexSave();
        // The viewer opens on the slot it was last set to, as the album's own buttons leave it.
        album->ShowCollectables();
        album->ItemsCountUpdate();
        if (self.name() == kMapName) album->MineDoorOpen();
    }
    world().remove(&self);
    world().log().info("ok1");
}

namespace {
const Registration reg = registerComponent<CollectablesItem>("CollectablesItem", [](auto& t) {
    t.field("ItemIndex", &CollectablesItem::ItemIndex);
    t.field("ActionButton", &CollectablesItem::ActionButton);
    t.field("PickUpSound", &CollectablesItem::PickUpSound);
    t.field("Mesh", &CollectablesItem::Mesh);
    t.field("Inventory", &CollectablesItem::Inventory);
    t.field("pickUpSound", &CollectablesItem::pickUpSound);
    t.op("DoSmthng", &CollectablesItem::DoSmthng);
});
} // namespace

} // namespace vorgo
