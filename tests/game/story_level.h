// The game's own story levels, played headless: a scene of the build list entered by name,
// objects found by path, and the rig put where a test wants it, as a teleport puts it.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "game/player/ForCamRotate.h"
#include "tests/support/harness.h"

namespace vorgo::testing {

struct StoryLevel : Harness {
    StoryLevel() : Harness(ContentFolder{}, defaultContentDir()) {}

    void enter(const std::string& scene) {
        int index = rt->scenes().indexOf(scene);
        ASSERT_GE(index, 0) << scene;
        ASSERT_NO_FATAL_FAILURE(mustLoad(index));
        frames(1);
    }
    GameObject* at(const std::string& path) { return world().findPath(path); }
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    // By name: a player hidden in a wardrobe is "Untagged".
    GameObject* player() { return world().findPath("FPSController"); }
    // Vorgo, who patrols the levels, out of a test about something else.
    void leaveVorgoOut() { at("AIThirdPersonController")->setActive(false); }
    // The rig at `pos`, looking along `heading` (degrees from +z towards +x) and `pitch`
    // degrees down: pose, look angles and the camera pivot's tilt.
    void standAt(Vec3 pos, float heading, float pitch = 0) {
        GameObject* p = player();
        p->transform().setPosition(pos);
        p->transform().setRotation(Quat::euler(0, heading, 0));
        ForCamRotate* look = p->getComponent<ForCamRotate>();
        look->_RotatingX = pitch;
        look->_RotatingY = -heading;
        p->findChild("FirstPersonCharacter")->transform().setLocalRotation(Quat::euler(pitch, 0, 0));
        frames(10);
    }
};

} // namespace vorgo::testing
