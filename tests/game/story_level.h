// The game's own story levels, played headless: a scene of the build list entered by name,
// objects found by path, and the rig put where a test wants it, as a teleport puts it.
#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/button.h"
#include "game/items/Inventory.h"
#include "game/player/ForCamRotate.h"
#include "tests/support/harness.h"

namespace vorgo::testing {

inline constexpr const char* kArea = "Shed and Area";
inline constexpr const char* kHouse = "House1Floor";
inline constexpr const char* kUpper = "House2Floor";
inline constexpr const char* kButton = "PlayerUI/InteractiveControls/ActionButton";

// Where the player stands to use things, looking along `heading` (degrees from +z
// towards +x) and `pitch` (degrees down).
struct Spot {
    Vec3 at;
    float heading = 0, pitch = 0;
};

inline const Spot kBeforeBirdHouse{{-10.44f, 1, 8.28f}, 20, 8};

inline float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct StoryLevel : Harness {
    StoryLevel() : Harness(ContentFolder{}, defaultContentDir()) {}

    // With `awake`, a first visit of the shed plays its wake-up to the end before the test
    // goes on: the player has no control until then.
    void enter(const std::string& scene, bool awake = true) {
        int index = rt->scenes().indexOf(scene);
        ASSERT_GE(index, 0) << scene;
        ASSERT_NO_FATAL_FAILURE(mustLoad(index));
        frames(1);
        if (GameObject* wake = world().findPath("ShedWakeUpScene"); awake && wake && wake->activeSelf()) {
            seconds(4.8);
            ASSERT_FALSE(wake->activeSelf()) << "the wake-up ends";
        }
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
    void standAt(const Spot& s) { standAt(s.at, s.heading, s.pitch); }
    // From `standing`, the view turned onto `target`, as the look-at ray needs it.
    void lookAt(Vec3 standing, Vec3 target) {
        standAt(standing, 0, 0);
        Vec3 eye = player()->findChild("FirstPersonCharacter")->transform().position();
        Vec3 to = target - eye;
        float heading = std::atan2(to.x, to.z) * 180 / 3.14159265f;
        float pitch = std::atan2(-to.y, std::hypot(to.x, to.z)) * 180 / 3.14159265f;
        standAt(standing, heading, pitch);
    }
    Inventory& inventory() { return *player()->getComponent<Inventory>(); }
    Vec3 playerAt() { return player()->transform().position(); }
    Vec3 pos(const std::string& path) { return at(path)->transform().position(); }
    // Two seconds after arriving, the player stands on the floor at `spawn`: neither sunk nor fallen.
    void expectStandingAt(Vec3 spawn) {
        seconds(2);
        Vec3 p = playerAt();
        EXPECT_LT(flatDistance(p, spawn), 0.3f);
        EXPECT_NEAR(p.y, spawn.y, 0.15f) << "neither sunk nor fallen";
        EXPECT_TRUE(player()->getComponent<CharacterController>()->isGrounded());
    }

    bool buttonShown() { return shown(kButton); }
    void clickButton() {
        at(kButton)->getComponent<Button>()->click();
        frames(1);
    }
    // Through the portal in view: the press, the second before the load, and the advert
    // that the portal shows on the way, watched to its end.
    void goThroughDoor() {
        clickButton();
        seconds(1.2);
        if (ads->showing) ads->finish();
        frames(2);
    }
    void walkForward(double s) {
        rt->input().setAxis("Vertical", 1);
        seconds(s);
        rt->input().clearAxis("Vertical");
        frames(2);
    }
    void takeWithE(const Spot& s) {
        standAt(s);
        ASSERT_TRUE(buttonShown()) << "the action button shows at the thing";
        press("E");
    }
    // Through the bird house's gates (a short look through the player's eyes) to the
    // hairpin, which is then in view.
    void openBirdHouse() {
        standAt(kBeforeBirdHouse);
        ASSERT_TRUE(buttonShown()) << "the bird house offers the button";
        press("E");
        seconds(2.2);
        ASSERT_TRUE(player()->activeSelf()) << "back after the look";
    }
};

} // namespace vorgo::testing
