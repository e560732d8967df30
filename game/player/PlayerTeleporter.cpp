/*
 * Polls two flags each frame and hides or restores the player accordingly. Teleport is checked
 * first, so when both flags are up in one frame the player still ends that frame visible.
 */
#include "game/player/PlayerTeleporter.h"

#include "engine/core/reflect.h"
#include "game/player/DoublePlace.h"

namespace vorgo {

void PlayerTeleporter::onFrame() {
    if (Ingage) Teleport();
    if (Playeron) PlayerOn();
}

void PlayerTeleporter::Teleport() {
    if (GameObject* player = Player.get()) player->setActive(false);
}

void PlayerTeleporter::PlayerOn() {
    GameObject* player = Player.get();
    // The pose is taken while the player is still hidden, so it comes back already in place.
    takeDoublesPlace(player, ScenePlayer.get(), PlayerCam.get(), ScenePlayerCam.get());
    if (player) player->setActive(true);
    // Playeron stays set, so without this the pose would be taken again every frame.
    setEnabled(false);
}

namespace {
const Registration reg = registerComponent<PlayerTeleporter>("PlayerTeleporter", [](auto& t) {
    t.field("Player", &PlayerTeleporter::Player);
    t.field("PlayerCam", &PlayerTeleporter::PlayerCam);
    t.field("ScenePlayer", &PlayerTeleporter::ScenePlayer);
    t.field("ScenePlayerCam", &PlayerTeleporter::ScenePlayerCam);
    t.field("Ingage", &PlayerTeleporter::Ingage);
    t.field("Playeron", &PlayerTeleporter::Playeron);
    t.op("Teleport", &PlayerTeleporter::Teleport);
    t.op("PlayerOn", &PlayerTeleporter::PlayerOn);
});
} // namespace

} // namespace vorgo
