/*
 * Drives an open and closed state from two sides. The view entering the volume sets Active, and
 * DoSmthng, reached from the action button or E, acts only while Active is set; Vorgo entering or
 * leaving works the door directly. Open follows the last trigger fired here at the Animator. The
 * delayed steps run as routines: hiding the hint, moving to the next level, and replacing the door
 * by NeedUnlock. Closing while the hide trigger's Drobed is set takes the player's tag away, and
 * opening gives it back.
 */
#include "game/props/Doors.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/HideTrigger.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/GameManager.h"
#include "game/items/ActionButton.h"
#include "game/items/Hints.h"

namespace vorgo {

void Doors::onStart() {
    World& w = world();
    animator = gameObject().getComponent<Animator>();
    ActionButtonParrent = w.find(names::InteractiveControls, true);
    ActionButton = action::findButton(w);
    // Kept as a reference because the tag is removed while he hides, when a lookup by tag would
    // miss him.
    Player = w.findWithTag(tags::Player);
    Manager = w.findWithTag(tags::GameManager);
    Enemy = w.findWithTag(tags::Enemy);
    // The listener does not check where the view is; the Active test in DoSmthng does that.
    action::listen(ActionButton.get(), *this, [this] { DoSmthng(); });
    if (Locked && Hint) Hint->setActive(false);
}

void Doors::onFrame() {
    const Input* in = world().services().input;
    if (in && in->getKeyDown("E")) DoSmthng();
}

void Doors::fire(const char* trigger) {
    if (Animator* a = animator.get()) a->SetTrigger(trigger);
}

// The door leaf's solid box; its trigger volume stays.
void Doors::setCollider(bool on) {
    // Only the first box that is not a trigger is switched; without one nothing changes.
    for (BoxCollider* b : gameObject().getComponents<BoxCollider>())
        if (!b->isTrigger) {
            b->setEnabled(on);
            return;
        }
}

void Doors::hideButton() {
    setShown(ActionButton, false);
}

void Doors::onTriggerEnter(Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == names::PlayerView) {
        Active = true;
        setShown(ActionButton, true);
    } else if (name == names::AIThirdPersonController && !Locked && !Open) {
        // Testing Open keeps him from firing "Open" again on a door the player already opened.
        fire("Open");
        Open = true;
    }
}

void Doors::onTriggerExit(Collider& other) {
    const std::string& name = other.gameObject().name();
    if (name == names::PlayerView) {
        Active = false;
        hideButton();
    } else if (name == names::AIThirdPersonController && !Locked && Open && !Drobe) {
        fire("Close");
        Open = false;
    }
}

void Doors::DoSmthng() {
    if (!Active) return;
    if (Locked) {
        // The key lets presses through without clearing Locked, so later presses come this way too
        // and Vorgo still cannot open the door.
        if (!pickedKey) {
            setShown(Hint, true);
            startRoutine(ShowHint());
            return;
        }
        // A plain toggle: with Open false it fires "Open" and sets true, and the next press fires
        // "Close". The collider, hiding and comment steps further down are not reached.
        if (!LevelDoor) {
            fire(Open ? "Close" : "Open");
            Open = !Open;
        }
        if (MetalDoor) {
            fire("Open");
            Open = true;
            startRoutine(NextLevel());
        }
        return;
    }
    if (LevelDoor) return;
    if (Open) {
        fire("Close");
        Open = false;
        setCollider(false);
        const auto* hide = HideTrigger ? HideTrigger->getComponent<vorgo::HideTrigger>() : nullptr;
        if (hide && hide->Drobed) {
            // Without the tag, lookups by the player's tag miss him; the opening branch restores
            // it.
            if (GameObject* p = Player.get()) p->setTag(tags::Untagged);
            // Vorgo may have been away (not yet let in) when the door looked for him.
            if (!Enemy) Enemy = world().findWithTag(tags::Enemy);
            if (GameObject* e = Enemy.get())
                if (auto* brain = e->getComponent<AICharacterControl>()) brain->StopMethod();
        }
        return;
    }
    fire("Open");
    setShown(HideObject, false);
    Open = true;
    setCollider(true);
    if (GameObject* p = Player.get()) p->setTag(tags::Player);
    hideButton();
    if (GameObject* c = OpenComment.get()) {
        c->setActive(true);
        if (auto* h = c->getComponent<Hints>()) h->StartHint();
    }
    if (NeedUnlock) {
        startRoutine(UnlockDelay());
        // Undoes the setCollider(true) above, so the leaf is not solid for the 2 seconds until the
        // object is removed.
        setCollider(false);
        hideButton();
    }
    // This one opens once: the component is removed, while its object stays.
    if (gameObject().name() == "MagicDrobe") {
        setShown(ClosetOpenTrigger, false);
        setEnabled(false);
        world().remove(this);
    }
}

void Doors::DeactivateUse() {
    // With Active cleared, presses are ignored until the view enters the volume again.
    Active = false;
    hideButton();
    setCollider(false);
}

Routine Doors::ShowHint() {
    co_await wait(static_cast<double>(HintTime));
    setShown(Hint, false);
}

Routine Doors::NextLevel() {
    co_await wait(4);
    if (GameObject* m = Manager.get())
        if (auto* gm = m->getComponent<GameManager>()) gm->nextLevel();
}

Routine Doors::UnlockDelay() {
    co_await wait(2);
    setShown(NeedUnlock, true);
    // Comes last because the routine belongs to the object it removes.
    world().remove(&gameObject());
}

namespace {
const Registration reg = registerComponent<Doors>("Doors", [](auto& t) {
    t.field("Hint", &Doors::Hint);
    t.field("HintTime", &Doors::HintTime);
    t.field("OpenComment", &Doors::OpenComment);
    t.field("Locked", &Doors::Locked);
    t.field("pickedKey", &Doors::pickedKey);
    t.field("LevelDoor", &Doors::LevelDoor);
    t.field("MetalDoor", &Doors::MetalDoor);
    t.field("Drobe", &Doors::Drobe);
    t.field("HideTrigger", &Doors::HideTrigger);
    t.field("NeedUnlock", &Doors::NeedUnlock);
    t.field("ClosetOpenTrigger", &Doors::ClosetOpenTrigger);
    t.field("HideObject", &Doors::HideObject);
    t.field("Active", &Doors::Active);
    t.field("Open", &Doors::Open);
    t.field("animator", &Doors::animator);
    t.field("ActionButtonParrent", &Doors::ActionButtonParrent);
    t.field("ActionButton", &Doors::ActionButton);
    t.field("Player", &Doors::Player);
    t.field("Manager", &Doors::Manager);
    t.field("Enemy", &Doors::Enemy);
    t.op("DoSmthng", &Doors::DoSmthng);
    t.op("DeactivateUse", &Doors::DeactivateUse);
});
} // namespace

} // namespace vorgo
