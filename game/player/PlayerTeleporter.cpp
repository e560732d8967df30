#include "game/player/PlayerTeleporter.h"

#include "engine/core/reflect.h"
#include "game/player/ForCamRotate.h"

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
    GameObject* figure = ScenePlayer.get();
    if (player && figure) {
        player->transform().setPosition(figure->transform().position());
        player->transform().setRotation(figure->transform().localRotation());
        if (auto* look = player->getComponent<ForCamRotate>()) {
            Vec3 e = figure->transform().eulerAngles();
            look->_RotatingX = e.x;
            look->_RotatingY = -e.y;
        }
    }
    GameObject* cam = PlayerCam.get();
    GameObject* figureCam = ScenePlayerCam.get();
    if (cam && figureCam) cam->transform().setLocalRotation(figureCam->transform().localRotation());
    if (player) player->setActive(true);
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
