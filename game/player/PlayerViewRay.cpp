/*
 * Finds what the player looks at and lets one press act on it. Each frame a ray is cast and the
 * hit object's tag raises a flag and fills the matching reference; DoSmthng then runs the action
 * of each raised flag. Throwing has two roles: the object in view while the hands are empty, and
 * the held object once Grabed is set. Picking up goes through mayGrab and hold, release through
 * letGo, and hold and letGo must undo each other's changes.
 */
#include "game/player/PlayerViewRay.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/event_trigger.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/SoundEnder.h"
#include "game/items/ActionButton.h"
#include "game/items/CollectablesItem.h"
#include "game/items/Hints.h"
#include "game/items/Inventory.h"
#include "game/items/RockAmmo.h"
#include "game/items/Safe.h"
#include "game/items/ThrowBullet.h"
#include "game/player/ActionObject.h"
#include "game/flow/ByName.h"

namespace vorgo {

void PlayerViewRay::onStart() {
    GameObject* panel = world().find(names::InteractiveControls, true);
    ActionButtonParrent = panel;
    if (panel) {
        ActionButton = action::findButton(world());
        action::listen(ActionButton.get(), *this, [this] { _OnClick(); });
        ThrowButton = panel->findChild("Throw");
        PutButton = panel->findChild("Put");
        // Needs ThrowButton and PutButton from the lines above. The buttons are hidden afterwards
        // because nothing is held at the start; hold brings them up.
        listenGrabButtons();
        setShown(ThrowButton, false);
        setShown(PutButton, false);
    }
    GrabPoint = world().findWithTag("GrabPoint");
    ThrowPoint = world().findWithTag("ThrowPoint");
    DropPoint = world().findWithTag("DropPoint");
    Player = world().findWithTag(tags::Player);
}

void PlayerViewRay::onFrame() {
    const Input* input = world().services().input;
    // Keys are handled before this frame's ray, so a press acts on the target found in the frame
    // before.
    if (input && input->getKeyDown("E")) DoSmthng();
    if (input && input->getKeyUp("LeftAlt")) Throw();

    GameObject* hitObject = nullptr;
    GameObject* origin = Ray.get();
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (origin && physics) {
        const Transform& t = origin->transform();
        // IgnoreRaycast holds the layers to skip, and the complement gives the layers to hit: a
        // value of 4 leaves every bit set but the third.
        LayerMask mask = ~static_cast<LayerMask>(IgnoreRaycast);
        // Trigger volumes (the doors' and portals' ones, the rig's own view trigger) never
        // hide what the player looks at: targets are solid objects.
        if (auto hit = physics->raycast(t.position(), t.forward(), Range, mask, QueryTriggerInteraction::Ignore))
            hitObject = hit->gameObject;
    }
    if (!hitObject) {
        RayOut();
        return;
    }
    // The first row that matches wins; the other rows keep their flags.
    if (hitObject->compareTag(tags::Throwing)) {
        ActionButtonOn();
        throwing = true;
        // While something is held, looking at another throwable must not replace the reference, or
        // letGo would release the wrong object.
        if (!Grabed) Throwing = hitObject;
    } else if (hitObject->compareTag("ActionObject")) {
        ActionButtonOn();
        actionObject = true;
        ActionObject = hitObject;
    } else if (hitObject->compareTag("PasswordButton")) {
        ActionButtonOn();
        passwordButton = true;
        PasswordButton = hitObject;
    } else if (hitObject->compareTag("Collectable")) {
        ActionButtonOn();
        collectable = true;
        Collectable = hitObject;
    } else {
        // A solid object with none of these tags counts as looking at nothing.
        RayOut();
    }
}

// More than one flag can be up when the view passes from one kind of target straight to another,
// as only RayOut clears them. Each raised action then runs, in this order.
void PlayerViewRay::DoSmthng() {
    if (throwing) GrabThrowing();
    if (actionObject) CheckNDoAction();
    if (passwordButton) PressPassBtn();
    if (collectable) Collect();
}

// Clearing UpdateStopper lets the next RayOut hide the button once more.
void PlayerViewRay::ActionButtonOn() {
    setShown(ActionButton, true);
    UpdateStopper = false;
}

void PlayerViewRay::RayOut() {
    // Hidden once on losing the target; a button shown by a trigger later stays.
    if (!UpdateStopper) setShown(ActionButton, false);
    UpdateStopper = true;
    throwing = actionObject = passwordButton = collectable = false;
    ActionObject = {};
    PasswordButton = {};
    Collectable = {};
    // A held object stays referenced when the ray misses, so that it can still be thrown or put
    // down.
    if (!Grabed) Throwing = {};
}

// Serves both objects with an ActionObject component and rock piles; a target with both gets its
// action first, then gives a rock. The vorgo:: prefix is needed because the member ActionObject
// hides the class of that name.
void PlayerViewRay::CheckNDoAction() {
    if (!actionObject) return;
    GameObject* target = ActionObject.get();
    if (!target) return;
    // Things worked with a tool are not worked by the button.
    if (vorgo::ActionObject* action = target->getComponent<vorgo::ActionObject>(); action && !action->ByTool) {
        // Available is read after this call, so the decision rests on the check just made.
        action->CheckAvailable();
        if (action->Available) action->DoSmthng();
    }
    // The press may have taken the object away; look it up again.
    if (GameObject* still = ActionObject.get())
        if (const RockAmmo* pile = still->getComponent<RockAmmo>()) TakeRock(*pile);
}

// Without a safe or its Safe component the key still plays its animation and sound; just the digit
// entry is left out. "Btn7" gives '7' - '0' = 7, while "Btn0" and "Btn10" fail the name test.
void PlayerViewRay::PressPassBtn() {
    GameObject* safe = world().findWithTag("Safe");
    GameObject* key = PasswordButton.get();
    if (!key) return;
    Safe* lock = safe ? safe->getComponent<Safe>() : nullptr;
    const std::string& name = key->name();
    // "Btn1" ... "Btn9"; any other name enters the last digit again.
    if (lock && name.size() == 4 && name.compare(0, 3, "Btn") == 0 && name[3] >= '1' && name[3] <= '9')
        lock->Number = name[3] - '0';
    // Number has to be set before this call, which takes no argument.
    if (lock) lock->EnterPass();
    if (auto* anim = key->getComponent<Animator>()) anim->SetTrigger("Do");
    if (auto* beep = key->getComponent<SoundEnder>()) beep->SoundOn();
}

void PlayerViewRay::Collect() {
    if (GameObject* o = Collectable.get())
        if (CollectablesItem* item = o->getComponent<CollectablesItem>()) item->DoSmthng();
}

// ---- grab, throw and put ----

namespace {

// The object's own collider and, when it has children, the first collider on it or below.
void setColliders(GameObject& o, bool on) {
    if (Collider* own = o.getComponent<Collider>()) own->setEnabled(on);
    if (!o.children().empty())
        if (Collider* first = o.getComponentInChildren<Collider>()) first->setEnabled(on);
}

// A sound object plays again when it comes back on.
void restart(GameObject* sound) {
    if (!sound) return;
    sound->setActive(false);
    sound->setActive(true);
}

void placeAt(GameObject& o, const GameObject* anchor) {
    // Without an anchor the object keeps its present pose.
    if (!anchor) return;
    o.transform().setPosition(anchor->transform().position());
    o.transform().setRotation(anchor->transform().rotation());
}

void startCountdown(GameObject& o) {
    // A TimerOff of zero or less means that no countdown is started on release.
    if (ThrowBullet* thrown = o.getComponent<ThrowBullet>(); thrown && thrown->TimerOff > 0) thrown->StartTime();
}

} // namespace

// A button without an EventTrigger is given one, so the scene need not supply it. The inner lambda
// copies op because it runs long after onDown has returned.
void PlayerViewRay::listenGrabButtons() {
    // On pointer-down: the throw goes as soon as the finger touches the button.
    auto onDown = [this](const ObjectRef& button, void (PlayerViewRay::*op)()) {
        GameObject* b = button.get();
        if (!b) return;
        EventTrigger* trigger = b->getComponent<EventTrigger>();
        if (!trigger) trigger = b->addComponent<EventTrigger>();
        trigger->addPointerDown(*this, [this, op](const PointerData&) { (this->*op)(); });
    };
    onDown(ThrowButton, &PlayerViewRay::Throw);
    onDown(PutButton, &PlayerViewRay::Put);
}

// More than a query: with a hurt hand it also shows the first hint. A rig without an inventory
// counts as unhurt, and an empty hint list just leaves the refusal silent.
bool PlayerViewRay::mayGrab() {
    GameObject* player = Player.get();
    const Inventory* inventory = player ? player->getComponent<Inventory>() : nullptr;
    if (inventory && inventory->DamagedHand == 1) {
        if (GameObject* hint = Hints.empty() ? nullptr : Hints[0].get()) {
            hint->setActive(true);
            if (auto* timed = hint->getComponent<vorgo::Hints>()) timed->StartHint();
        }
        return false;
    }
    return !Grabed;
}

// Shared by picking up a scene object and taking a rock. Physics is switched off so that the body
// neither falls nor gets pushed away from the anchor; letGo switches it on again.
void PlayerViewRay::hold(GameObject& object) {
    Grabed = true;
    setShown(ThrowButton, true);
    setShown(PutButton, true);
    if (Rigidbody* body = object.getComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
        // Carried by the anchor it has no motion of its own: a throw starts from rest.
        body->velocity = {};
        body->angularVelocity = {};
    }
    setColliders(object, false);
}

void PlayerViewRay::GrabThrowing() {
    GameObject* object = Throwing.get();
    // mayGrab comes first, so the hint for a hurt hand appears even when the object has gone.
    if (!mayGrab() || !object) return;
    hold(*object);
    GameObject* anchor = GrabPoint.get();
    object->setParent(anchor);
    placeAt(*object, anchor);
    // Throw and Put start the countdown on release, so picking the object up resets it.
    if (ThrowBullet* thrown = object->getComponent<ThrowBullet>()) thrown->ResetStopTimer();
    restart(object->findChild("GrabSound"));
}

// Spawns a new object from the pile's Ammo straight into the hand. The pile itself is not changed
// here, so it can give another one after the release.
void PlayerViewRay::TakeRock(const RockAmmo& pile) {
    if (!mayGrab() || !pile.Ammo) return;
    GameObject* anchor = GrabPoint.get();
    Vec3 at = anchor ? anchor->transform().position() : Vec3{};
    Quat turn = anchor ? anchor->transform().rotation() : Quat{};
    GameObject* rock = world().spawn(*pile.Ammo, at, turn, anchor);
    if (!rock) return;
    // letGo finds the object to release through this reference, so a spawned rock must be stored
    // here like a grabbed one.
    Throwing = rock;
    hold(*rock);
}

// The hand is freed and the buttons are hidden before the object is looked up, so an object
// destroyed while held does not leave the player unable to grab. Callers get null in that case and
// stop. The object is moved to the anchor before it is detached.
GameObject* PlayerViewRay::letGo(GameObject* anchor) {
    Grabed = false;
    setShown(ThrowButton, false);
    setShown(PutButton, false);
    GameObject* object = Throwing.get();
    if (!object) return nullptr;
    if (Rigidbody* body = object->getComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    setColliders(*object, true);
    placeAt(*object, anchor);
    object->detach();
    return object;
}

// letGo must run before the impulse, because a kinematic body does not respond to forces.
void PlayerViewRay::Throw() {
    GameObject* anchor = ThrowPoint.get();
    GameObject* object = letGo(anchor);
    if (!object) return;
    Rigidbody* body = object->getComponent<Rigidbody>();
    // An impulse changes speed by force divided by mass: from rest, a ThrowForce of 10 on a mass
    // of 2 gives a speed of 5.
    if (body && anchor) body->AddForce(anchor->transform().forward() * ThrowForce, ForceMode::Impulse);
    startCountdown(*object);
    // Cleared last, after the steps that use the object; the next ray may fill it again.
    Throwing = {};
    restart(gameObject().findChild("ThrowSound"));
}

// The same release at the drop point, but with no impulse, so gravity alone moves the object. Like
// a throw, it starts the countdown.
void PlayerViewRay::Put() {
    GameObject* object = letGo(DropPoint.get());
    if (!object) return;
    startCountdown(*object);
    Throwing = {};
}

namespace {
const Registration reg = registerComponent<PlayerViewRay>("PlayerViewRay", [](auto& t) {
    t.field("IgnoreRaycast", &PlayerViewRay::IgnoreRaycast);
    t.field("Range", &PlayerViewRay::Range);
    t.field("Ray", &PlayerViewRay::Ray);
    t.field("Hints", &PlayerViewRay::Hints);
    t.field("ActionButtonParrent", &PlayerViewRay::ActionButtonParrent);
    t.field("ActionButton", &PlayerViewRay::ActionButton);
    t.field("ThrowButton", &PlayerViewRay::ThrowButton);
    t.field("PutButton", &PlayerViewRay::PutButton);
    t.field("GrabPoint", &PlayerViewRay::GrabPoint);
    t.field("ThrowPoint", &PlayerViewRay::ThrowPoint);
    t.field("DropPoint", &PlayerViewRay::DropPoint);
    t.field("Player", &PlayerViewRay::Player);
    t.field("UpdateStopper", &PlayerViewRay::UpdateStopper);
    t.field("throwing", &PlayerViewRay::throwing);
    t.field("Throwing", &PlayerViewRay::Throwing);
    t.field("actionObject", &PlayerViewRay::actionObject);
    t.field("ActionObject", &PlayerViewRay::ActionObject);
    t.field("passwordButton", &PlayerViewRay::passwordButton);
    t.field("PasswordButton", &PlayerViewRay::PasswordButton);
    t.field("collectable", &PlayerViewRay::collectable);
    t.field("Collectable", &PlayerViewRay::Collectable);
    t.field("Grabed", &PlayerViewRay::Grabed);
    t.field("ThrowForce", &PlayerViewRay::ThrowForce);
    // Operations run by name skip the flag tests of DoSmthng, so Collect and PressPassBtn rely on
    // their own checks for an empty reference.
    t.op("DoSmthng", &PlayerViewRay::DoSmthng);
    t.op("ActionButtonOn", &PlayerViewRay::ActionButtonOn);
    t.op("RayOut", &PlayerViewRay::RayOut);
    t.op("CheckNDoAction", &PlayerViewRay::CheckNDoAction);
    t.op("PressPassBtn", &PlayerViewRay::PressPassBtn);
    t.op("Collect", &PlayerViewRay::Collect);
    t.op("GrabThrowing", &PlayerViewRay::GrabThrowing);
    t.op("Throw", &PlayerViewRay::Throw);
    t.op("Put", &PlayerViewRay::Put);
});
} // namespace

} // namespace vorgo
