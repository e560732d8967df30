#include "game/player/ViewInteraction.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "game/common/names.h"
#include "game/player/ForCamRotate.h"

namespace vorgo {

namespace {

void setActive(const ObjectRef& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

} // namespace

void ViewInteraction::onStart() {
    animator = gameObject().getComponent<Animator>();
    setActive(ActionButton, false);
}

void ViewInteraction::onTriggerEnter(Collider& other) {
    if (other.gameObject().name() != names::PlayerView) return;
    // Owned by this object, not the view: looking away does not call it off.
    startRoutine(doLater());
    if (otherObj) setActive(OtherObj, false);
    if (Cutscene) setActive(FlashLight, false);
}

Routine ViewInteraction::doLater() {
    co_await wait(static_cast<double>(Delay));
    if (Animator* a = animator.get()) a->SetTrigger("Do");
}

void ViewInteraction::onFrame() {
    Animator* a = animator.get();
    if (!a) return;
    const bool playing = a->isInState("Do") || a->isInState("Do1");
    if (playing) Called = false;
    if (Called) return;
    if (playing) {
        setActive(UI, false);
        setActive(Player, false);
        if (flashLight) setActive(FlashLight, false);
    }
    if (a->isInState("End") || a->isInState("End1")) resume();
}

// The player carries on from where the double stopped, looking the way it looked.
void ViewInteraction::resume() {
    GameObject* player = Player.get();
    GameObject* figure = ScenePlayer.get();
    if (player && figure) {
        player->transform().setPosition(figure->transform().position());
        player->transform().setRotation(figure->transform().localRotation());
        if (auto* look = player->getComponent<ForCamRotate>()) {
            const Vec3 e = figure->transform().eulerAngles();
            look->_RotatingX = e.x;
            look->_RotatingY = -e.y;
        }
    }
    GameObject* cam = PlayerCam.get();
    GameObject* figureCam = ScenePlayerCam.get();
    if (cam && figureCam) cam->transform().setLocalRotation(figureCam->transform().localRotation());
    setActive(Player, true);
    if (flashLight) setActive(FlashLight, true);
    setActive(UI, true);
    setActive(ActionButton, false);
    Called = true;
}

namespace {
const Registration reg = registerComponent<ViewInteraction>("ViewInteraction", [](auto& t) {
    t.field("Delay", &ViewInteraction::Delay);
    t.field("otherObj", &ViewInteraction::otherObj);
    t.field("OtherObj", &ViewInteraction::OtherObj);
    t.field("Cutscene", &ViewInteraction::Cutscene);
    t.field("flashLight", &ViewInteraction::flashLight);
    t.field("UI", &ViewInteraction::UI);
    t.field("ActionButton", &ViewInteraction::ActionButton);
    t.field("Player", &ViewInteraction::Player);
    t.field("PlayerCam", &ViewInteraction::PlayerCam);
    t.field("ScenePlayer", &ViewInteraction::ScenePlayer);
    t.field("ScenePlayerCam", &ViewInteraction::ScenePlayerCam);
    t.field("FlashLight", &ViewInteraction::FlashLight);
    t.field("animator", &ViewInteraction::animator);
    t.field("Called", &ViewInteraction::Called);
});
} // namespace

} // namespace vorgo
