/*
 * Carries out a press as a chain of steps, each with its own condition, so one object can do
 * several things at once. Boxes and panels share Open and the animator found at start; opening
 * enables the colliders of the linked contents, closing disables them. Bolts use the same
 * component: ScrewBolt lowers the count on the linked panel, and that panel's DoSmthng leaves it
 * shut until the count is 0 or less.
 */
#include "game/player/ActionObject.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/flow/ByName.h"

namespace vorgo {

namespace {

// The object's colliders and those of everything below it (the things in a box).
void setColliders(const ObjectRef& ref, bool on) {
    GameObject* o = ref.get();
    if (!o) return;
    for (Collider* c : o->getComponentsInChildren<Collider>(true)) c->setEnabled(on);
}

} // namespace

void ActionObject::onStart() {
    // In the menu the props are scenery.
    const SceneLoader* scenes = world().services().scenes;
    // Returning here leaves m_Animator unset. DoSmthng copes with that: Open and the colliders
    // still change, only the animation is missing.
    if (scenes && scenes->currentName() == scenes::Menu) return;
    GameObject* driven = AnimatorObj ? AnimatorObj.get() : &gameObject();
    m_Animator = driven ? driven->getComponent<Animator>() : nullptr;
}

void ActionObject::CheckAvailable() { Available = true; }

void ActionObject::setOpen(bool open) {
    if (Animator* a = m_Animator.get()) a->SetBool("Open", open);
    Open = open;
}

void ActionObject::DoSmthng() {
    if (DigObject)
        if (Collider* own = gameObject().getComponent<Collider>()) own->setEnabled(false);
    // A panel starting with bolt at 2 goes to 1 and then 0 as its bolts are taken out; the next
    // press opens it.
    if (ScrewedObject && bolt <= 0) {
        if (Open) {
            setOpen(false);
            setColliders(LinkObject, false);
        } else {
            setOpen(true);
            if (LinkObject) {
                setColliders(LinkObject, true);
                // Opened onto what it held, it is out of the ray's way for good.
                if (BoxCollider* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
            }
        }
    }
    // Open may just have been changed by the panel step above, so with ScrewedObject and Box both
    // on and no bolts left, one press would open and close again.
    if (Box) {
        if (Open) {
            setOpen(false);
            setColliders(LinkObject, false);
        } else {
            // The attic's toolbox leaves the ray's table once opened.
            if (gameObject().name() == "ToolboxDinamic") gameObject().setTag("Untagged");
            // Opening a box also fires the "Do" trigger, which setOpen does not, so the flag and
            // the animator are set by hand here.
            if (Animator* a = m_Animator.get()) {
                a->SetBool("Open", true);
                a->SetTrigger("Do");
            }
            Open = true;
            setColliders(LinkObject, true);
        }
    }
    if (Cutscene) setShown(LinkObject, true);
    // Both of the first two entries are read, so a shorter list is skipped; entries after the
    // second are left alone.
    if (Swap && SwapedObjcts.size() >= 2) {
        setShown(SwapedObjcts[0], false);
        setShown(SwapedObjcts[1], true);
    }
    // Chosen by the object's name and not by a switch: renaming the object in a scene cuts this
    // call.
    if (gameObject().name() == "WallBreak3")
        byname::call(byname::find(LinkObject.get(), "CutsceneDungeon"), "PlayerBreakWall");
    // Reached even when bolts still hold the panel and nothing has opened.
    setShown(ActionSoundEnd, true);
}

void ActionObject::ScrewBolt() {
    GameObject* panel = LinkObject.get();
    // The count has no floor, which the panel's test for 0 or less allows for. If no ActionObject
    // is found on the linked object, nothing is counted, but the bolt is still switched off.
    if (ActionObject* a = panel ? panel->getComponent<ActionObject>() : nullptr) a->bolt -= 1;
    gameObject().setActive(false);
}

namespace {
const Registration reg = registerComponent<ActionObject>("ActionObject", [](auto& t) {
    using A = ActionObject;
    t.field("AnimatorObj", &A::AnimatorObj);
    t.field("ByTool", &A::ByTool);
    t.field("DigObject", &A::DigObject);
    t.field("ScrewedObject", &A::ScrewedObject);
    t.field("bolt", &A::bolt);
    t.field("Box", &A::Box);
    t.field("Cutscene", &A::Cutscene);
    t.field("Swap", &A::Swap);
    t.field("SwapedObjcts", &A::SwapedObjcts);
    t.field("LinkObject", &A::LinkObject);
    t.field("ActionSoundEnd", &A::ActionSoundEnd);
    t.field("m_Animator", &A::m_Animator);
    t.field("Open", &A::Open);
    t.field("Available", &A::Available);
    t.op("CheckAvailable", &A::CheckAvailable);
    t.op("DoSmthng", &A::DoSmthng);
    t.op("ScrewBolt", &A::ScrewBolt);
});
} // namespace

} // namespace vorgo
