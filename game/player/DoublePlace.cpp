/*
 * Each half of the hand-over runs only when both of its objects exist.
 */
#include "game/player/DoublePlace.h"

#include "game/player/ForCamRotate.h"

namespace vorgo {

void takeDoublesPlace(GameObject* player, const GameObject* figure, GameObject* cam, const GameObject* figureCam) {
    if (player && figure) {
        player->transform().setPosition(figure->transform().position());
        player->transform().setRotation(figure->transform().localRotation());
        // The look's own angles, or its next update turns the rig back.
        if (auto* look = player->getComponent<ForCamRotate>()) {
            const Vec3 e = figure->transform().eulerAngles();
            look->_RotatingX = e.x;
            // The look stores its yaw negated: a figure turned to 90 gives -90 here, and
            // ForCamRotate::onFrame applies the negative of that, 90 again.
            look->_RotatingY = -e.y;
        }
    }
    if (cam && figureCam) cam->transform().setLocalRotation(figureCam->transform().localRotation());
}

} // namespace vorgo
