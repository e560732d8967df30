/*
 * Handles the two ways of losing. A trigger contact with an enemy freezes the rig, sets Catched,
 * which makes onFrame turn the rig towards the marker, and starts the delayed restart or lose
 * panel. An explosion contact, or an outside call, runs Die, which switches cameras and leaves
 * Catched alone, so the rig is not turned. Both share freeze and the objects looked up in onStart.
 */
#include "game/antagonist/LosePlayer.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/names.h"
#include "game/common/objects.h"
#include "game/common/tags.h"
#include "game/flow/ByName.h"
#include "game/flow/GameManager.h"

namespace vorgo {

namespace {

void restart(const ObjectRef& managerObject) {
    if (GameObject* m = managerObject.get())
        if (auto* gm = m->getComponent<GameManager>()) gm->Restart();
}

} // namespace

void LosePlayer::onStart() {
    World& w = world();
    animator = AnimationObj ? AnimationObj->getComponent<Animator>() : nullptr;
    manager = w.findWithTag(tags::GameManager);
    // Depends on the manager found just above: the fade animator sits on that same object.
    animatorFade = manager ? manager->getComponent<Animator>() : nullptr;
    UI = w.find(names::Controls);
}

void LosePlayer::onFrame() {
    if (!Catched) return;
    // Looked up again every frame, so a marker that appears or is replaced after the catch is
    // still followed.
    ViewMarkerAssign();
    GameObject* marker = viewDirectionMarker.get();
    if (!marker) return;
    const Vec3 to = marker->transform().position() - transform().position();
    // Closer than 0.0001 to the marker there is no usable direction to normalize, so the rotation
    // stays as it is.
    if (to.lengthSquared() < 1e-8f) return;
    const Quat want = Quat::lookRotation(to.normalized());
    // Covers a share of the remaining angle each frame, about a tenth at 60 frames per second, so
    // the turn starts fast and eases out.
    transform().setRotation(slerp(transform().rotation(), want, world().time().deltaTime * 6));
}

void LosePlayer::ViewMarkerAssign() {
    viewDirectionMarker = world().findWithTag(tags::ViewDirectionMarker);
}

void LosePlayer::freeze() {
    setShown(UI, false);
    // The components are found by type name on this object; one that is missing is skipped.
    for (const char* type : {"FirstPersonController", "ForCamRotate"})
        if (Component* c = byname::find(&gameObject(), type)) c->setEnabled(false);
}

void LosePlayer::onTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    if (o.compareTag(tags::Enemy)) {
        if (Animator* a = animator.get()) a->SetTrigger("PlayerCatched");
        const SceneLoader* scenes = world().services().scenes;
        // Without a scene loader the level counts as an ordinary one and is restarted.
        if (!scenes || scenes->currentName() != scenes::BonusLevel) {
            // One routine uses the Manager setting, the other the manager found by tag; restart
            // passes over an empty reference or an object without a GameManager.
            startRoutine(RestartDelay());
            startRoutine(RestartDelay1());
        } else {
            startRoutine(LosePanDelay());
            byname::call(byname::find(manager.get(), "Record"), "SaveRecord");
        }
        freeze();
        setShown(Player, false);
        Catched = true;
    }
    if (o.compareTag(tags::ExplosionForPlayer)) Die();
}

void LosePlayer::Die() {
    setShown(Hands, false);
    setShown(PlayerCam, false);
    setShown(DieCam, true);
    freeze();
    byname::call(byname::find(world().find(names::DuckController), "DuckControllerBonus"), "RecordInit");
    startRoutine(LosePanDelay());
}

// Only schedules the restart: the controls stay on and Catched is untouched.
void LosePlayer::Lose() {
    startRoutine(RestartDelay());
    startRoutine(RestartDelay1());
}

void LosePlayer::FadeInDelayStarter() {
    startRoutine(FadeInDelay());
}

Routine LosePlayer::RestartDelay() {
    co_await wait(3);
    restart(Manager);
}

Routine LosePlayer::RestartDelay1() {
    co_await wait(3);
    restart(manager);
}

Routine LosePlayer::LosePanDelay() {
    co_await wait(3);
    setShown(LosePan, true);
}

Routine LosePlayer::FadeInDelay() {
    co_await wait(2);
    if (Animator* a = animatorFade.get()) a->SetTrigger("Do");
}

namespace {
const Registration reg = registerComponent<LosePlayer>("LosePlayer", [](auto& t) {
    t.field("AnimationObj", &LosePlayer::AnimationObj);
    t.field("Player", &LosePlayer::Player);
    t.field("Manager", &LosePlayer::Manager);
    t.field("LosePan", &LosePlayer::LosePan);
    t.field("Hands", &LosePlayer::Hands);
    t.field("PlayerCam", &LosePlayer::PlayerCam);
    t.field("DieCam", &LosePlayer::DieCam);
    t.field("animator", &LosePlayer::animator);
    t.field("manager", &LosePlayer::manager);
    t.field("animatorFade", &LosePlayer::animatorFade);
    t.field("UI", &LosePlayer::UI);
    t.field("viewDirectionMarker", &LosePlayer::viewDirectionMarker);
    t.field("Catched", &LosePlayer::Catched);
    t.op("Die", &LosePlayer::Die);
    t.op("Lose", &LosePlayer::Lose);
    t.op("ViewMarkerAssign", &LosePlayer::ViewMarkerAssign);
    // Registered under a name other than the method's: callers by name must use "FadeInDelay".
    t.op("FadeInDelay", &LosePlayer::FadeInDelayStarter);
});
} // namespace

} // namespace vorgo
