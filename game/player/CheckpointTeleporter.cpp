/*
 * Answers the player's entry by showing the black screen at once and starting a routine that moves
 * the player half a second later. The routine switches the player off, takes place and heading
 * from the checkpoint stored in the FirstPersonController, matches the look angles to it and
 * switches the player on again. Checkpoints writes that reference; here it is only read.
 */
#include "game/player/CheckpointTeleporter.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "game/common/names.h"
#include "game/common/tags.h"
#include "game/player/FirstPersonController.h"
#include "game/player/ForCamRotate.h"
#include "game/world/UnderWaterCam.h"

namespace vorgo {

void CheckpointTeleporter::onStart() { BlackScreen = gameObject().findChild("Canvas"); }

void CheckpointTeleporter::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    if (GameObject* screen = BlackScreen.get()) {
        screen->setActive(true);
        if (auto* fade = screen->getComponent<Animator>()) fade->Play("BlackScreen");
    }
    Player = &other.gameObject();
    startRoutine(backToCheckpoint(Player));
}

// The reference is resolved after the wait, not before, because the player object may be gone by
// then.
Routine CheckpointTeleporter::backToCheckpoint(ObjectRef who) {
    co_await wait(0.5);
    GameObject* player = who.get();
    if (!player) co_return;
    player->setActive(false);
    auto* controller = player->getComponent<FirstPersonController>();
    // Before any checkpoint the player comes back where it was.
    if (GameObject* checkpoint = controller ? controller->Checkpoint.get() : nullptr) {
        const Transform& at = checkpoint->transform();
        // The player is set 1.8 above the checkpoint's origin: a checkpoint at height 2 puts the
        // player at 3.8.
        player->transform().setPosition(at.position() + Vec3{0, 1.8f, 0});
        player->transform().setRotation(at.rotation());
        // The look component holds angles of its own, so they are set along with the rotation. The
        // heading goes in with its sign turned: 90 degrees is stored as -90.
        if (auto* look = player->getComponent<ForCamRotate>()) {
            Vec3 e = at.eulerAngles();
            look->_RotatingX = e.x;
            look->_RotatingY = -e.y;
        }
        if (GameObject* cam = player->findChild(names::FirstPersonCharacter)) {
            PlayerCam = cam;
            cam->transform().setLocalRotation(Quat::identity());
        }
        // Lifts the underwater fog of a player pulled out of the water: switched off, the
        // camera hears no leave from the water.
        if (auto* cam = player->getComponentInChildren<UnderWaterCam>(true)) cam->FogOff();
    }
    // Stands outside the checkpoint branch, so the player is switched on again even when there was
    // nowhere to move it.
    player->setActive(true);
}

namespace {
const Registration reg = registerComponent<CheckpointTeleporter>("CheckpointTeleporter", [](auto& t) {
    t.field("Player", &CheckpointTeleporter::Player);
    t.field("PlayerCam", &CheckpointTeleporter::PlayerCam);
    t.field("BlackScreen", &CheckpointTeleporter::BlackScreen);
});
} // namespace

} // namespace vorgo
