// The cannon arena: its start volume and music, the cannon, the record and its labels,
// first on small scenes, then on the game's own "BonusLevel" played as a player would.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/EnemySpawner.h"
#include "game/antagonist/LosePlayer.h"
#include "game/bonus/BonusLevelStarter.h"
#include "game/bonus/CannonPlayer.h"
#include "game/bonus/Record.h"
#include "game/items/Bullet.h"
#include "game/player/ForCamRotate.h"
#include "tests/game/vorgo_scene.h"
#include "tests/support/localised_text.h"

namespace vorgo::testing {
namespace {

// The text starts as "-", so a test can tell a label nobody has written to from one that shows a
// count. Extra components join the Text on the same object.
Json textLabel(const std::string& name, Json extra = Json::array()) {
    Json comps = {component("Text", {{"text", "-"}})};
    for (auto& c : extra)
        comps.push_back(c);
    return {{"name", name}, {"components", comps}};
}

// A game manager with the record and its panel, the rig that can be caught, and labels
// of both kinds.
Json recordScene() {
    Json rig = playerRig({0, 0, 0}, {component("LosePlayer", {{"LosePan", "LosePanel"}})});
    return scene({gameManager({component("Record", {{"Records", "Records"},
                                                    {"VorgoCounter", "Records/Count"},
                                                    {"RecordCounter", "Records/Best"}})}),
                  rig,
                  {{"name", "Enemy"}, {"tag", "Enemy"}},
                  {{"name", "LosePanel"}, {"active", false}},
                  {{"name", "Records"},
                   {"active", false},
                   {"children", {textLabel("Count"), textLabel("Best")}}},
                  textLabel("Kills", {component("VorgoCounter", {{"Records", "GameManager"}})}),
                  textLabel("Record", {component("RecordCounter", {{"Records", "GameManager"}})})});
}

// The scene's name is a parameter because the score panel and the separate labels depend on it,
// while the content stays the same.
struct RecordWorld : VorgoWorld {
    explicit RecordWorld(const std::string& name = "BonusLevel") : VorgoWorld({{name, recordScene()}}) {}
    Record& record() { return *at("GameManager")->getComponent<Record>(); }
    std::string text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
};

TEST(Record, TheRunsCountBecomesTheRecordAtTheCaptureOnlyIfItBeatsIt) {
    struct Case {
        int stored, kills, after;
    };
    // A lower count and a tie both leave the stored 6 alone, and 7 replaces it. A stored value of
    // -1 means that no record is written to the store beforehand; the record then counts as 0, so
    // 2 kills beat it.
    for (const Case& c : {Case{6, 4, 6}, Case{6, 6, 6}, Case{6, 7, 7}, Case{-1, 2, 2}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " vs " + std::to_string(c.kills));
        RecordWorld h;
        // Stored before the load, so that the record is there when the component starts.
        if (c.stored >= 0) h.store().setInt("recordCounter", c.stored);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        EXPECT_EQ(h.record().recordCounter, std::max(c.stored, 0));
        h.record().vorgoCounter = c.kills;
        h.touch("FPSController", "Enemy");
        // The store is read straight after the touch, before any more time passes: the record is
        // saved at the capture itself and does not wait for the lose panel, which follows about
        // three seconds later.
        EXPECT_EQ(h.store().getInt("recordCounter", -1), c.stored >= 0 || c.kills > 0 ? c.after : -1);
        EXPECT_EQ(h.record().recordCounter, c.after);
        EXPECT_FALSE(h.shown("LosePanel"));
        h.seconds(3.1);
        EXPECT_TRUE(h.shown("LosePanel"));
    }
}

TEST(Record, ItsLabelsShowTheCountsOnlyInTheCannonArena) {
    // "BonusLevel 2" begins with the arena's name, so it shows that the whole name is compared and
    // not just its start.
    for (const char* name : {"BonusLevel", "BonusLevel 2", "Park"}) {
        SCOPED_TRACE(name);
        const bool arena = std::string(name) == "BonusLevel";
        RecordWorld h(name);
        h.store().setInt("recordCounter", 5);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        // Changed after the labels have already run for a frame, so the next frame proves that
        // they follow the count and do not only read it at the start.
        h.record().vorgoCounter = 3;
        h.frames(1);
        EXPECT_EQ(h.shown("Records"), arena) << "the score panel shows in the arena only";
        // The record's own labels are plain numbers wherever it runs.
        EXPECT_EQ(h.text("Records/Count"), "3");
        EXPECT_EQ(h.text("Records/Best"), "5");
        EXPECT_EQ(h.text("Kills"), arena ? "3 Vorgo" : "-");
        EXPECT_EQ(h.text("Record"), arena ? "5" : "-");
    }
}

// The start volume with the spawner, two tracks and a waiting animation.
Json starterScene() {
    // The animator is left enabled here, and the spawner below is left active. That they are off
    // after the first frame is therefore the starter's doing, not the scene's.
    Json animated = {{"name", "Prop"},
                     {"components", {component("Animator", {{"controller", vorgoController()}})}}};
    // The empty slot in AnimationObjects must be passed over without stopping the start. The
    // player stands 5 m off, so the arena waits until a test makes the touch.
    Json starter = {{"name", "Starter"},
                    {"components",
                     {component("BonusLevelStarter", {{"EnemySpawner", "Spawner"},
                                                      {"Music", "Music"},
                                                      {"Music1", "Music1"},
                                                      {"AnimationObjects", {"Prop", nullptr}}}),
                      component("BoxCollider", {{"isTrigger", true}})}}};
    return scene({playerRig({0, 0, 5}),
                  {{"name", "Spawner"}, {"components", {component("EnemySpawner")}}},
                  music("Music", true),
                  music("Music1", true),
                  animated,
                  starter});
}

TEST(BonusLevelStarter, EachRunPlaysTheOtherTrackAndStartsTheWaitingArena) {
    VorgoWorld h({{"BonusLevel", starterScene()}});
    const char* expected[] = {"Music", "Music1", "Music"};
    // One world is loaded three times and its store lives on between the loads, which is what
    // makes the tracks alternate. With nothing stored the first run plays "Music" and stores 1,
    // the second plays "Music1" and stores 0, and the third is like the first.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        EXPECT_FALSE(h.shown("Spawner"));
        EXPECT_FALSE(h.shown("Music"));
        EXPECT_FALSE(h.shown("Music1"));
        EXPECT_FALSE(h.at("Prop")->getComponent<Animator>()->enabled());

        h.touch("Starter", "Spawner"); // not the player: nothing
        EXPECT_TRUE(h.shown("Starter"));
        h.touch("Starter", "FPSController");
        EXPECT_TRUE(h.shown("Spawner"));
        EXPECT_TRUE(h.shown(expected[run]));
        EXPECT_FALSE(h.shown(expected[run] == std::string("Music") ? "Music1" : "Music"));
        EXPECT_TRUE(h.at("Prop")->getComponent<Animator>()->enabled());
        EXPECT_FALSE(h.shown("Starter")) << "once per run";
        EXPECT_EQ(h.store().getInt("musicIndex"), run % 2 == 0 ? 1 : 0);
    }
}

// The index picks the music only: with 2 stored the spawner still starts, both tracks stay off,
// and the 2 is left as it was.
TEST(BonusLevelStarter, AStoredIndexOtherThanZeroOrOnePlaysNoMusic) {
    VorgoWorld h({{"BonusLevel", starterScene()}});
    h.store().setInt("musicIndex", 2);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.touch("Starter", "FPSController");
    EXPECT_TRUE(h.shown("Spawner"));
    EXPECT_FALSE(h.shown("Music"));
    EXPECT_FALSE(h.shown("Music1"));
    EXPECT_EQ(h.store().getInt("musicIndex"), 2);
}

// A muzzle looking along +x, a fire button, and a ball template.
Json cannonScene() {
    Json gunner = {{"name", "Gunner"},
                   {"components",
                    {component("CannonPlayer", {{"Cannon", "Muzzle"},
                                                {"Bullet", "templates/ball.json"},
                                                {"ShootButton", "Fire"},
                                                {"FireRate", 0.5},
                                                {"ShotForce", 40}})}}};
    // A turn of 90 degrees about y takes the muzzle's forward from +z to +x, so the expected
    // velocity lies along a single axis.
    return scene({{{"name", "Muzzle"}, {"position", {0, 10, 0}}, {"rotation", {0, 90, 0}}},
                  {{"name", "Fire"}, {"components", {component("Button")}}},
                  gunner});
}

struct CannonWorld : VorgoWorld {
    CannonWorld() : VorgoWorld({{"BonusLevel", cannonScene()}}) {
        // The ball's template must be in the content folder before the load, as the gunner's
        // settings name it by path. Gravity is off, so the impulse alone decides the ball's
        // velocity, and the mass of 4 turns a force of 40 into 10 m/s.
        content.write("templates/ball.json",
                      Json{{"name", "Ball"},
                           {"components",
                            {component("SphereCollider", {{"radius", 0.2}}),
                             component("Rigidbody", {{"mass", 4}, {"useGravity", false}}), component("Bullet")}}}
                          .dump());
        mustLoad(0);
        frames(1);
    }
    CannonPlayer& cannon() { return *at("Gunner")->getComponent<CannonPlayer>(); }
    int balls() { return int(world().findComponents<Bullet>().size()); }
};

TEST(CannonPlayer, AShotLeavesTheMuzzleWithTheImpulseAndTheButtonComesBackAfterTheFireRate) {
    CannonWorld h;
    h.cannon().Shoot();
    GameObject* ball = h.cannon().bullet.get();
    ASSERT_NE(ball, nullptr);
    // Measured before a frame is run, while the ball is still where it was spawned.
    EXPECT_LT(distance(ball->transform().position(), Vec3{0, 10, 0}), 1e-4f);
    EXPECT_FALSE(h.shown("Fire"));
    h.frames(2);
    // 40 / 4 kg along the muzzle's forward
    EXPECT_LT(distance(ball->getComponent<Rigidbody>()->velocity, Vec3{10, 0, 0}), 0.05f);
    EXPECT_EQ(ball->tag(), "Bullet");
    // Two frames have already passed, so this check falls at about 0.43 s, inside the half-second
    // wait, and the next at about 0.58 s, just after it. Four seconds more also take the run past
    // the ball's lifetime.
    h.seconds(0.4);
    EXPECT_FALSE(h.shown("Fire"));
    h.seconds(0.15);
    EXPECT_TRUE(h.shown("Fire"));
    h.seconds(4);
    EXPECT_EQ(h.balls(), 0) << "a ball goes 4 s after it was fired";
}

TEST(CannonPlayer, LeftAltFiresEvenWhileTheButtonIsHidden) {
    CannonWorld h;
    h.cannon().Shoot();
    // The first wait ends at 0.5 s and the second shot's at about 0.8 s. The last check, at about
    // 0.9 s, shows that the end of the second wait leaves the button on.
    h.seconds(0.3);
    h.press("LeftAlt");
    EXPECT_EQ(h.balls(), 2);
    // The first shot's wait ends first and brings the button back.
    h.seconds(0.2);
    EXPECT_TRUE(h.shown("Fire"));
    h.seconds(0.4);
    EXPECT_TRUE(h.shown("Fire"));
}

// ---------------------------------------------------------------- the game's own arena

struct Arena : Harness {
    Arena() : Harness(ContentFolder{}, defaultContentDir()) {
        int index = rt->scenes().indexOf("BonusLevel");
        // Pins the arena's place in the list of scenes, so a change of order shows up here first.
        EXPECT_EQ(index, 8);
        mustLoad(index);
        frames(1);
    }
    GameObject* at(const std::string& path) { return world().findPath(path); }
    // An object that does not exist counts as not shown, so a false answer does not prove that the
    // path is right.
    bool shown(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    GameObject* player() { return world().findWithTag("Player"); }
    Record& record() { return *at("GameManager")->getComponent<Record>(); }
    // The tag is part of the test: a copy that has been knocked out loses "Enemy" and drops out of
    // this list, even while its component can still be found.
    std::vector<AICharacterControl*> copies() {
        std::vector<AICharacterControl*> out;
        for (AICharacterControl* c : world().findComponents<AICharacterControl>())
            if (c->gameObject().compareTag("Enemy")) out.push_back(c);
        return out;
    }
    std::string text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
    // Walks with the real forward axis, so the plate's own trigger has to notice the player. The
    // axis is released before the last two frames, which let the start take effect.
    void walkOntoThePlate() {
        rt->input().setAxis("Vertical", 1);
        seconds(1);
        rt->input().clearAxis("Vertical");
        frames(2);
    }
    // Turns the view (and with it the cannon) onto a point, as the look would.
    void aimAt(Vec3 target) {
        GameObject* pivot = player()->findChild("FirstPersonCharacter");
        Vec3 d = target - pivot->transform().position();
        // Heading is 0 along +z and grows towards +x; 57.29578 turns radians into degrees. A
        // target at an offset of (3, 0, 3) gives 45.
        const float heading = std::atan2(d.x, d.z) * 57.29578f;
        // Negated because a negative pitch looks up: a target 4 m above and 4 m ahead gives -45.
        const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
        player()->transform().setRotation(Quat::euler(0, heading, 0));
        ForCamRotate* look = player()->getComponent<ForCamRotate>();
        // The look keeps angles of its own, which have to agree with the rotations set here. A
        // pitch of -45 is kept as 315. The heading is kept with its sign turned, so 45 becomes 315
        // and -45 becomes 45.
        look->_RotatingX = pitch < 0 ? pitch + 360 : pitch;
        look->_RotatingY = heading > 0 ? 360 - heading : -heading;
        pivot->transform().setLocalRotation(Quat::euler(pitch, 0, 0));
        frames(1);
    }
};

TEST(CannonArena, StepOntoThePlateShootACopyAndBeCaught) {
    Arena a;
    a.seconds(4);
    EXPECT_TRUE(a.copies().empty()) << "the arena waits for the player";
    EXPECT_TRUE(a.shown("ScoreUI/Records"));
    EXPECT_EQ(a.text("ScoreUI/Records/Kills"), "0 Vorgo");
    EXPECT_TRUE(a.shown("FPSController/Cannon/Gunner/FireUI/Fire"));

    a.walkOntoThePlate();
    EXPECT_FALSE(a.shown("Starter"));
    EXPECT_TRUE(a.shown("Music"));
    EXPECT_EQ(a.store().getInt("musicIndex"), 1);
    // Long enough for three copies to be out, and early enough that none has yet reached the
    // player.
    a.seconds(3.5);
    auto copies = a.copies();
    ASSERT_EQ(copies.size(), 3u);
    for (AICharacterControl* c : copies) {
        EXPECT_EQ(c->target.get(), a.player());
        EXPECT_FALSE(c->View->activeSelf());
        EXPECT_FLOAT_EQ(c->agent->speed, 1);
    }

    // The nearest copy, once it is within a good shot, gets the cannon ball.
    AICharacterControl* target = nullptr;
    // Waits up to 1200 frames, 20 s at 60 a second, for a copy to come within 9 m. The distance is
    // checked on each frame, so the first to cross the line is taken.
    for (int i = 0; i < 1200 && !target; ++i) {
        a.frames(1);
        for (AICharacterControl* c : a.copies())
            if (distance(c->transform().position(), a.player()->transform().position()) < 9) target = c;
    }
    ASSERT_NE(target, nullptr) << "the copies come for the player";
    // Aims a metre above the copy's origin, at the body rather than the feet.
    a.aimAt(target->transform().position() + Vec3{0, 1, 0});
    a.press("LeftAlt");
    a.seconds(0.6);
    EXPECT_EQ(a.record().vorgoCounter, 1);
    EXPECT_EQ(a.text("ScoreUI/Records/Kills"), "1 Vorgo");
    EXPECT_EQ(a.at("EnemySpawner")->getComponent<EnemySpawner>()->currentEnemies, 2);

    // The others keep coming; caught, the record is stored at once, the panel follows.
    LosePlayer& lose = *a.player()->getComponent<LosePlayer>();
    // The loop ends at the capture, and its limit of one minute makes a copy that never arrives
    // fail the test instead of hanging it.
    for (int i = 0; i < 3600 && !lose.Catched; ++i)
        a.frames(1);
    ASSERT_TRUE(lose.Catched);
    // The store began without a record, so a single kill beats 0 and both result labels below read
    // 1.
    EXPECT_EQ(a.store().getInt("recordCounter"), 1);
    EXPECT_FALSE(a.shown("FPSController/Cannon/Gunner/FireUI/Fire"));
    EXPECT_FALSE(a.shown("LevelUI/LosePanel"));
    a.seconds(3.1);
    EXPECT_TRUE(a.shown("LevelUI/LosePanel"));
    EXPECT_TRUE(a.shown("ResultUI/Result"));
    EXPECT_EQ(a.text("ResultUI/Result/Count"), "1");
    EXPECT_EQ(a.text("ResultUI/Result/Best"), "1");
}

// The real ball, rolled at a copy: only a fast one knocks it out.
TEST(CannonArena, OnlyAFastBallKnocksACopyOut) {
    // One speed on each side of the limit of 8 that the checks below use. Each gets a fresh arena,
    // so a kill from one run cannot count in the other.
    for (float speed : {6.0f, 14.0f}) {
        SCOPED_TRACE(speed);
        Arena a;
        a.walkOntoThePlate();
        a.seconds(3.5);
        AICharacterControl* copy = a.copies().front();
        const Vec3 at = copy->transform().position();
        // Starts the ball a metre up and 1.6 m from the copy, on the side facing the world's
        // origin. In the half second that follows, 6 m/s covers 3 m, so the slow ball has time to
        // arrive and fails for its speed, not for falling short.
        const Vec3 from = at + Vec3{0, 1, 0} - (Vec3{at.x, 0, at.z}).normalized() * 1.6f;
        CannonPlayer& cannon = *a.at("FPSController/Cannon/Gunner")->getComponent<CannonPlayer>();
        // Spawned from the cannon's own template but not fired, so the speed is the one set here
        // and not the one the shot force would give.
        GameObject* ball = a.world().spawn(*cannon.Bullet, from, Quat::identity());
        Rigidbody* body = ball->getComponent<Rigidbody>();
        body->useGravity = false;
        body->velocity = (at + Vec3{0, 1, 0} - from).normalized() * speed;
        a.seconds(0.5);
        EXPECT_EQ(a.record().vorgoCounter, speed >= 8 ? 1 : 0);
        EXPECT_EQ(copy->gameObject().compareTag("Enemy"), speed < 8);
    }
}

TEST(CannonArena, ItsTextsHaveEightVersionsThatFit) {
    Arena a;
    // A result above 0 is required, so the test cannot pass by finding no texts to check.
    EXPECT_GT(expectTextsInEightVersionsThatFit(a.world(), ownText), 0);
}

} // namespace
} // namespace vorgo::testing
