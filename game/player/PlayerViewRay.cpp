#include "game/player/PlayerViewRay.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "game/common/names.h"
#include "game/common/tags.h"
#include "game/flow/SoundEnder.h"
#include "game/items/ActionButton.h"
#include "game/flow/ByName.h"

namespace vorgo {

namespace {

void show(const ObjectRef& r, bool on) {
    if (GameObject* o = r.get()) o->setActive(on);
}

} // namespace

void PlayerViewRay::onStart() {
    GameObject* panel = world().find(names::InteractiveControls, true);
    ActionButtonParrent = panel;
    if (panel) {
        ActionButton = action::findButton(world());
        action::listen(ActionButton.get(), *this, [this] { _OnClick(); });
        // Their handlers come with grabbing and throwing; until then they stay hidden.
        ThrowButton = panel->findChild("Throw");
        PutButton = panel->findChild("Put");
        show(ThrowButton, false);
        show(PutButton, false);
    }
    GrabPoint = world().findWithTag("GrabPoint");
    ThrowPoint = world().findWithTag("ThrowPoint");
    DropPoint = world().findWithTag("DropPoint");
    Player = world().findWithTag(tags::Player);
}

void PlayerViewRay::onFrame() {
    const Input* input = world().services().input;
    if (input && input->getKeyDown("E")) DoSmthng();

    GameObject* hitObject = nullptr;
    GameObject* origin = Ray.get();
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (origin && physics) {
        const Transform& t = origin->transform();
        LayerMask mask = ~static_cast<LayerMask>(IgnoreRaycast);
        if (auto hit = physics->raycast(t.position(), t.forward(), Range, mask)) hitObject = hit->gameObject;
    }
    if (!hitObject) {
        RayOut();
        return;
    }
    // The first row that matches wins; the other rows keep their flags.
    if (hitObject->compareTag(tags::Throwing)) {
        ActionButtonOn();
        throwing = true;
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
        RayOut();
    }
}

void PlayerViewRay::DoSmthng() {
    // Picking up a "Throwing" object is the grab part's; it goes first here.
    if (actionObject) CheckNDoAction();
    if (passwordButton) PressPassBtn();
    if (collectable) Collect();
}

void PlayerViewRay::ActionButtonOn() {
    show(ActionButton, true);
    UpdateStopper = false;
}

void PlayerViewRay::RayOut() {
    // Hidden once on losing the target; a button shown by a trigger later stays.
    if (!UpdateStopper) show(ActionButton, false);
    UpdateStopper = true;
    throwing = actionObject = passwordButton = collectable = false;
    ActionObject = {};
    PasswordButton = {};
    Collectable = {};
    if (!Grabed) Throwing = {};
}

void PlayerViewRay::CheckNDoAction() {
    if (!actionObject) return;
    GameObject* target = ActionObject.get();
    Component* action = byname::find(target, "ActionObject");
    auto byTool = byname::get(action, "ByTool");
    if (action && !(byTool && byTool->is_boolean() && byTool->get<bool>())) {
        byname::call(action, "CheckAvailable");
        auto available = byname::get(action, "Available");
        if (available && available->is_boolean() && available->get<bool>()) byname::call(action, "DoSmthng");
    }
    // A rock pile hands a rock to the hand: part of grabbing, not done here yet.
}

void PlayerViewRay::PressPassBtn() {
    GameObject* safe = world().findWithTag("Safe");
    GameObject* key = PasswordButton.get();
    if (!key) return;
    Component* safeLogic = byname::find(safe, "Safe");
    const std::string& name = key->name();
    // "Btn1" ... "Btn9"; any other name enters the last digit again.
    if (name.size() == 4 && name.compare(0, 3, "Btn") == 0 && name[3] >= '1' && name[3] <= '9')
        byname::set(safeLogic, "Number", name[3] - '0');
    byname::call(safeLogic, "EnterPass");
    if (auto* anim = key->getComponent<Animator>()) anim->SetTrigger("Do");
    if (auto* beep = key->getComponent<SoundEnder>()) beep->SoundOn();
}

void PlayerViewRay::Collect() { byname::call(byname::find(Collectable.get(), "CollectablesItem"), "DoSmthng"); }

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
    t.op("DoSmthng", &PlayerViewRay::DoSmthng);
    t.op("ActionButtonOn", &PlayerViewRay::ActionButtonOn);
    t.op("RayOut", &PlayerViewRay::RayOut);
    t.op("CheckNDoAction", &PlayerViewRay::CheckNDoAction);
    t.op("PressPassBtn", &PlayerViewRay::PressPassBtn);
    t.op("Collect", &PlayerViewRay::Collect);
});
} // namespace

} // namespace vorgo
