// The Park's lamps and ducks as the game ships them.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/app/runtime.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "game/player/ForCamRotate.h"
#include "tests/support/harness.h"

namespace vorgo {
namespace {

constexpr float kDt = 1.0f / 60;

// The harness runs on the shipped content folder, and the constructor loads scene 1, so a test
// body starts with the Park already in place.
struct Park : testing::Harness {
    Park() : Harness(ContentFolder{}, defaultContentDir()) { mustLoad(1); }
    GameObject* at(const std::string& path) { return rt->world().findPath(path); }
    Light* glow(const char* lamp) { return at(std::string("Props/") + lamp + "/Glow")->getComponent<Light>(); }
    void place(Vec3 p) {
        GameObject* rig = at("FPSController");
        rig->setActive(false);
        rig->transform().setPosition(p);
        rig->getComponent<ForCamRotate>()->_RotatingY = 0;
        rig->setActive(true);
    }
};

// A lamp counts as lit only when it is enabled and brighter than 2, so one that is on but still
// faint does not pass. The dark lamps are checked by enabled() alone.
bool lit(const Light* l) { return l->enabled() && l->intensity > 2.0f; }

TEST(ParkLife, TheLampsByThePlayerAreLitAndTheFarOnesDarkUntilHeWalksThere) {
    Park park;
    park.seconds(3);
    EXPECT_TRUE(lit(park.glow("Lamp1"))) << "the lamp by the spawn point";
    EXPECT_FALSE(park.glow("Lamp4")->enabled()) << "the lamp at the north end";
    park.place({2.5f, 1, 10});
    park.seconds(3);
    EXPECT_TRUE(lit(park.glow("Lamp4")));
    EXPECT_FALSE(park.glow("Lamp1")->enabled());
}

TEST(ParkLife, EveryDuckByThePondQuacksOnceWithinItsDelay) {
    Park park;
    GameObject* ducks = park.at("Ducks");
    ASSERT_NE(ducks, nullptr);
    ASSERT_FALSE(ducks->children().empty());
    std::map<GameObject*, int> quacks;
    std::map<GameObject*, bool> was;
    // 1200 steps of a sixtieth make 20 s, the time within which each duck must have quacked.
    for (int f = 0; f < 60 * 20; ++f) {
        park.seconds(kDt);
        for (GameObject* d : ducks->children()) {
            const bool now = d->getComponent<AudioSource>()->isPlaying();
            // Only the change from silent to playing counts, so a quack lasting 40 frames adds
            // one, not 40. A new entry in was is false, so a sound already playing at the first
            // look is counted too.
            if (now && !was[d]) ++quacks[d];
            was[d] = now;
        }
    }
    for (GameObject* d : ducks->children()) EXPECT_EQ(quacks[d], 1) << d->name();
}

} // namespace
} // namespace vorgo
