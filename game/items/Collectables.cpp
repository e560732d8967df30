/*
 * Handles a pickup from being looked at to being taken. The view trigger sets Active and shows the
 * button; the button and the E key both lead to DoSmthng, which does nothing unless Active is set.
 * From there take() gives the item by object name, and the optional trigger action and the door
 * and portal marks follow.
 */
#include "game/items/Collectables.h"

#include <string_view>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/flow/ByName.h"
#include "game/flow/LevelPortal.h"
#include "game/items/ActionButton.h"
#include "game/items/Hints.h"
#include "game/items/Inventory.h"
#include "game/items/TriggerAction.h"

namespace vorgo {

namespace {

// Null when the player is not set or has no Inventory; both callers handle that.
Inventory* inventoryOf(const ObjectRef& player) {
    GameObject* p = player.get();
    return p ? p->getComponent<Inventory>() : nullptr;
}

void activate(const ObjectRef& r) {
    if (GameObject* o = r.get()) o->setActive(true);
}

void startHint(const ObjectRef& r) {
    if (GameObject* o = r.get())
        if (Hints* h = o->getComponent<Hints>()) h->StartHint();
}

} // namespace

void Collectables::onStart() {
    action::listen(ActionButton.get(), *this, [this] { DoSmthng(); });

    // Items already held do not lie about again. The garage key is left to the world
    // condition, which shows its copy instead.
    Inventory* inv = inventoryOf(Player);
    // Without an inventory nothing counts as held, so the pickup stays in the scene.
    if (!inv) return;
    const std::string& name = gameObject().name();
    const std::pair<std::string_view, int> held[] = {{"CrowBar", inv->CrowBar},     {"HairPin", inv->HairPin},
                                                     {"Canister", inv->Canister},   {"GardenScissors", inv->GardenScissors},
                                                     {"MysteryKey", inv->MysteryKey}};
    // The name must match and the flag must be exactly 1: a "CrowBar" object goes off when
    // inv->CrowBar is 1 and stays at 0.
    for (auto& [item, flag] : held)
        if (name == item && flag == 1) gameObject().setActive(false);
}

void Collectables::onFrame() {
    Input* in = world().services().input;
    // The key is polled wherever the player is looking; the Active test in DoSmthng filters out
    // the presses meant for something else.
    if (in && in->getKeyDown("E")) DoSmthng();
}

void Collectables::onTriggerEnter(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = true;
    action::show(ActionButton, true);
}

void Collectables::onTriggerExit(Collider& other) {
    if (!action::isPlayerView(other)) return;
    Active = false;
    action::show(ActionButton, false);
}

void Collectables::DoSmthng() {
    if (!Active) return;
    // With notCollect the object and its Active state stay, so a later press of E runs the trigger
    // and the marks again while the view is still inside.
    if (!notCollect) take();
    if (Trigger)
        if (TriggerAction* t = gameObject().getComponent<TriggerAction>()) t->ActivateObj1();
    action::show(ActionButton, false);
    // Doors first, then portals; both marks last only as long as the scene.
    for (const ObjectRef& d : Door) byname::set(byname::find(d.get(), "Doors"), "pickedKey", true);
    // One list serves both kinds of target: an entry without a LevelPortal is passed over here.
    for (const ObjectRef& d : Door)
        if (GameObject* o = d.get())
            if (LevelPortal* p = o->getComponent<LevelPortal>()) p->pickedKey = true;
}

void Collectables::take() {
    GameObject& self = gameObject();
    // Hidden at once, because the removal queued at the end of this method comes later.
    self.setActive(false);
    if (PickUpSound)
        pickUpSound = world().spawn(*PickUpSound, transform().position(), transform().rotation());

    Inventory* inv = inventoryOf(Player);
    const std::string& name = self.name();
    // This item goes through the inventory's own method, while the others below only have their
    // field set to 1.
    if (name == "MysteryKey") {
        if (inv) inv->mysteryKey();
        activate(Comment);
        startHint(Comment);
    } else {
        // Pairs each object name with the Inventory field it sets, so a new simple item needs a
        // line here, and one in the list in onStart if it should stay away once held.
        const std::pair<std::string_view, int Inventory::*> items[] = {
            {"GarageKey", &Inventory::GarageKey}, {"CrowBar", &Inventory::CrowBar},
            {"HairPin", &Inventory::HairPin},     {"Canister", &Inventory::Canister},
            {"GardenScissors", &Inventory::GardenScissors}};
        // A name that is not in the table gives no item and shows no comment, but the object is
        // still removed.
        for (auto& [item, field] : items) {
            if (name != item) continue;
            // Only the flag depends on the inventory; the comment shows even without one.
            if (inv) inv->*field = 1;
            activate(Comment);
            if (item == "GardenScissors") startHint(Comment);
        }
    }
    // Gone at the end of the frame; the rest of the take still runs.
    world().remove(&self);
}

namespace {
const Registration reg = registerComponent<Collectables>("Collectables", [](auto& t) {
    t.field("Player", &Collectables::Player);
    t.field("ActionButton", &Collectables::ActionButton);
    t.field("Door", &Collectables::Door);
    t.field("notCollect", &Collectables::notCollect);
    t.field("PickUpSound", &Collectables::PickUpSound);
    t.field("Trigger", &Collectables::Trigger);
    t.field("Comment", &Collectables::Comment);
    t.field("Active", &Collectables::Active);
    t.field("pickUpSound", &Collectables::pickUpSound);
    t.op("DoSmthng", &Collectables::DoSmthng);
});
} // namespace

} // namespace vorgo
