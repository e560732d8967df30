// Catching the player, from both sides: Vorgo leaves a marker and goes; the player is
// frozen, turns to the marker, and the level restarts (or, in the cannon arena, the
// record is saved and the lose panel follows). Also the knock-out by a fast box.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/antagonist/EnemySpawner.h"
#include "game/antagonist/LosePlayer.h"
#include "game/flow/ByName.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Binds JSON that holds no references. The fade test passes one to setField and callOp, whose data
// names no object or template, so both lookups can return null.
struct NoRefsContext : BindContext {
    GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
    TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
};

// The transition hangs on anyState, so the trigger works from whatever state the animator is in.
// Neither state has a clip; the tests read only the state name.
Json catchController() {
    return {{"parameters", {{"PlayerCatched", "trigger"}}},
            {"states", {{{"name", "Idle"}}, {{"name", "Catched"}}}},
            {"anyState", {{{"to", "Catched"}, {"when", {{{"trigger", "PlayerCatched"}}}}}}}};
}

// Builds the player with a LosePlayer wired by path. The paths have to match the children set
// below and the LosePanel, DieCam and GameManager objects of captureScene.
Json rig(Vec3 at) {
    Json r = playerRig(at, {component("FirstPersonController"), component("ForCamRotate"),
                            component("LosePlayer", {{"AnimationObj", "FPSController/Hands"},
                                                     {"Player", "FPSController/Body"},
                                                     {"Manager", "GameManager"},
                                                     {"LosePan", "LosePanel"},
                                                     {"Hands", "FPSController/Hands"},
                                                     {"PlayerCam", "FPSController/Camera"},
                                                     {"DieCam", "DieCam"}})});
    // Assigning replaces the whole child list, so these three are the only children the rig has.
    // Hands is the one with an Animator, which is where the catch trigger shows.
    r["children"] = {
        {{"name", "Hands"}, {"components", {component("Animator", {{"controller", catchController()}})}}},
        {{"name", "Body"}},
        {{"name", "Camera"}}};
    return r;
}

// LosePanel and DieCam start inactive, so finding them shown later proves that the code under test
// switched them on. The waypoints lie at z -10, on the far side of Vorgo from the player, who
// stands at positive z.
Json captureScene(Vec3 playerAt, Json extra = Json::array()) {
    Json objects = {floorBlock(),
                    gameManager({component("Record")}),
                    rig(playerAt),
                    {{"name", "Controls"}},
                    {{"name", "LosePanel"}, {"active", false}},
                    {{"name", "DieCam"}, {"active", false}},
                    music("LevelMusic", true),
                    music("ChaseMusic", false),
                    waypoint("W0", {-5, 0, -10}),
                    waypoint("W1", {5, 0, -10})};
    // These two template paths have to match the files the Capture constructor writes.
    Json brain = vorgoBrain({"W0", "W1"}, {{"ViewDirectionMarker", "templates/marker.json"},
                                           {"PortalEffect", "templates/portal.json"}});
    Json v = antagonist(brain, {0, 0, 0});
    // The body starts non-kinematic, which lets the tests use isKinematic as the sign that Vorgo
    // has made a capture. Without gravity and rotation, physics alone does not move or tip him.
    v["components"].push_back(component("Rigidbody", {{"freezeRotation", true}, {"useGravity", false}}));
    objects.push_back(v);
    // Each entry is pushed on its own; pushing the array whole would nest a list inside the object
    // list.
    for (auto& o : extra)
        objects.push_back(o);
    return scene(objects);
}

// A world with one level, not yet loaded. The scene name matters, because a capture ends
// differently in "BonusLevel" than in "House1Floor". Each test calls mustLoad itself and runs a
// frame before it touches anything, and can set up the store or the random seed first.
struct Capture : VorgoWorld {
    explicit Capture(const std::string& name, Vec3 playerAt = {0, 0, 8}, Json extra = Json::array())
        : VorgoWorld({{name, captureScene(playerAt, extra)}}) {
        content.write("templates/marker.json", R"({"name": "Marker", "tag": "ViewDirectionMarker"})");
        content.write("templates/portal.json", R"({"name": "Portal"})");
    }
    // Looked up again on each call, so it also works after a restart, when the rig is a new
    // object. A reference kept across the reload would dangle.
    LosePlayer& lose() { return *player()->getComponent<LosePlayer>(); }
    // The result of the lookup is not checked, so the type has to be one that the rig carries.
    bool enabled(const char* type) { return player()->getComponentByTypeName(type)->enabled(); }
};

TEST(Capture, VorgoCatchesThePlayerWhoIsFrozenTurnedToTheMarkerAndTheLevelRestarts) {
    Capture h("House1Floor");
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.brain().Alarm = true;
    // The chase runs until his volume reaches the player.
    int frames = 0;
    // The cap of 600 frames keeps a chase that never arrives from hanging the test; the assertion
    // after the loop then reports it.
    while (!h.lose().Catched && frames < 600) {
        h.frames(1);
        ++frames;
    }
    ASSERT_TRUE(h.lose().Catched);
    // The loop stops on the frame of the capture, so this is the start for the 3 s restart delay
    // checked at the end.
    const double caught = h.world().time().time;
    // Vorgo's side: held by the physics no more, a marker above him, gone 0.1 s later.
    GameObject* vorgoNow = h.vorgoObject();
    ASSERT_NE(vorgoNow, nullptr);
    EXPECT_TRUE(vorgoNow->getComponent<Rigidbody>()->isKinematic);
    GameObject* marker = h.world().findWithTag("ViewDirectionMarker");
    ASSERT_NE(marker, nullptr);
    // (He has walked on for the rest of that frame.)
    EXPECT_LT(distance(marker->transform().position(), vorgoNow->transform().position() + Vec3{0, 1.2f, 0}),
              0.15f);
    // Past the 0.1 s after which he is removed. From here on vorgoNow must not be used, while
    // marker stays valid because that object remains.
    h.seconds(0.15);
    EXPECT_EQ(h.vorgoObject(), nullptr);
    EXPECT_TRUE(h.world().findWithTag("ViewDirectionMarker")); // the marker stays

    // The player's side.
    EXPECT_FALSE(h.shown("Controls"));
    EXPECT_FALSE(h.enabled("FirstPersonController"));
    EXPECT_FALSE(h.enabled("ForCamRotate"));
    EXPECT_FALSE(h.shown("FPSController/Body"));
    EXPECT_TRUE(h.shown("FPSController")); // the root stays for the restart
    EXPECT_EQ(h.at("FPSController/Hands")->getComponent<Animator>()->stateName(), "Catched");

    // Easing round to look at the marker, pitch included.
    h.seconds(1.5);
    // The direction is taken in all three axes, so a rig that only turned its heading would miss
    // the height of the marker. A dot product above 0.99 means within about 8 degrees.
    const Vec3 look = (marker->transform().position() - h.player()->transform().position()).normalized();
    EXPECT_GT(dot(h.player()->transform().forward(), look), 0.99f);

    // The level reloads 3 s after the capture (and the manager's own 0.1 s).
    ObjectRef oldRig = h.player();
    // Waits up to a fixed moment after the capture, whatever the earlier steps used: about 1.65 s
    // have gone, so about 1.3 s remain. The next wait ends at 3.25 s, so the two checks enclose
    // the expected 3.1 s.
    h.seconds(caught + 2.95 - h.world().time().time);
    EXPECT_TRUE(oldRig);
    h.seconds(0.3);
    EXPECT_FALSE(oldRig);
    EXPECT_EQ(h.scene(), "House1Floor");
    // The lookup now finds the reloaded rig, whose flag is back at its initial value.
    EXPECT_FALSE(h.lose().Catched);
}

TEST(Capture, InTheCannonArenaTheRecordIsSavedAtOnceAndTheLosePanelFollows) {
    Capture h("BonusLevel", {0, 0, 20});
    // The stored record is 6 and the count set below is 7, so a saved 7 can only come from the
    // capture.
    h.store().setInt("recordCounter", 6);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    Component* record = h.at("GameManager")->getComponentByTypeName("Record");
    byname::set(record, "recordCounter", 6);
    byname::set(record, "vorgoCounter", 7);
    ObjectRef rigRef = h.player();
    // The first name is the side whose reaction is tested: here the player's, while the reverse
    // order tests Vorgo's.
    h.touch("FPSController", "AIThirdPersonController");
    EXPECT_EQ(h.store().getInt("recordCounter"), 7); // at the capture
    EXPECT_TRUE(h.lose().Catched);
    h.seconds(2.9);
    EXPECT_FALSE(h.shown("LosePanel"));
    h.seconds(0.2);
    EXPECT_TRUE(h.shown("LosePanel"));
    // This brings the time to about 4.1 s, well past the 3.1 s at which an ordinary level would
    // have reloaded.
    h.seconds(1);
    EXPECT_TRUE(rigRef); // no restart here
}

TEST(Capture, OnlyAColliderTaggedEnemyCaptures) {
    Capture h("House1Floor", {0, 0, 20});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    // Only the tag changes; name, collider and components stay, so the tag alone decides.
    h.vorgoObject()->setTag("Untagged"); // a knocked-out copy
    h.touch("FPSController", "AIThirdPersonController");
    EXPECT_FALSE(h.lose().Catched);
    EXPECT_TRUE(h.shown("Controls"));
    // Any object tagged "Enemy" does, marker or not: the rig then stays as it is.
    GameObject* duck = h.world().createObject("Duck");
    duck->setTag("Enemy");
    const Quat before = h.player()->transform().rotation();
    h.touch("FPSController", "Duck");
    EXPECT_TRUE(h.lose().Catched);
    h.frames(10);
    // Compared exactly: with no marker in the scene there is nothing to turn to, and the rotation
    // must not change at all.
    EXPECT_EQ(h.player()->transform().rotation(), before);
}

TEST(Capture, AnExplosionSwitchesToTheDeathCameraAndShowsTheLosePanel) {
    Capture h("BonusLevel 2", {0, 0, 20}, {{{"name", "Bomb"}, {"tag", "ExplosionForPlayer"}}});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    ObjectRef rigRef = h.player();
    h.touch("FPSController", "Bomb");
    EXPECT_FALSE(h.shown("FPSController/Hands"));
    EXPECT_FALSE(h.shown("FPSController/Camera"));
    EXPECT_TRUE(h.shown("DieCam"));
    EXPECT_FALSE(h.shown("Controls"));
    EXPECT_FALSE(h.enabled("FirstPersonController"));
    // An explosion ends the game without counting as a capture, so this flag stays clear although
    // the controls are gone.
    EXPECT_FALSE(h.lose().Catched);
    h.seconds(3.1);
    EXPECT_TRUE(h.shown("LosePanel"));
    EXPECT_TRUE(rigRef);
}

TEST(Capture, TheSceneCanRestartTheLevelAndFadeIn) {
    Capture h("House1Floor", {0, 0, 20});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    ObjectRef rigRef = h.player();
    // The fade of the game manager: "Do" 2 s later.
    Json fade = {{"parameters", {{"Do", "trigger"}}},
                 {"states", {{{"name", "Idle"}}, {{"name", "Do"}}}},
                 {"anyState", {{{"to", "Do"}, {"when", {{{"trigger", "Do"}}}}}}}};
    // The scene's manager has no Animator, so one is added and given its controller at run time.
    // setField returns a value that tests false on success, hence ASSERT_FALSE.
    auto* animator = h.at("GameManager")->addComponent<Animator>();
    NoRefsContext none;
    ASSERT_FALSE(setField(*animator, "controller", fade, none));
    // Set directly because rig() gives LosePlayer no reference for the fade.
    h.lose().animatorFade = animator;
    callOp(h.lose(), "FadeInDelay", nullptr, none);
    h.seconds(1.9);
    EXPECT_EQ(animator->stateName(), "Idle");
    h.seconds(0.2);
    EXPECT_EQ(animator->stateName(), "Do");

    h.lose().Lose();
    EXPECT_TRUE(h.shown("Controls")); // nothing else of a capture
    // At 3.0 s the rig is still there, since the manager adds its own 0.1 s; at 3.2 s it is gone.
    h.seconds(3.0);
    EXPECT_TRUE(rigRef);
    h.seconds(0.2);
    EXPECT_FALSE(rigRef); // reloaded
}

// Each case changes one condition and leaves the other as in a real capture, so each is shown to
// be enough to stop it.
TEST(Capture, VorgoLeavesAloneAHiddenPlayerAndADuckThatIsNotHim) {
    struct Case {
        const char* name;
        bool thisIsVorgo;
        const char* playerTag;
    };
    for (Case c :
         {Case{"a duck that is not Vorgo", false, "Player"}, Case{"the player hidden", true, "Untagged"}}) {
        SCOPED_TRACE(c.name);
        Capture h("House1Floor", {0, 0, 20});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.brain().ThisIsVorgo = c.thisIsVorgo;
        h.player()->setTag(c.playerTag);
        h.touch("AIThirdPersonController", "FPSController");
        // Five times the 0.1 s after which a capturing Vorgo would be gone.
        h.seconds(0.5);
        EXPECT_NE(h.vorgoObject(), nullptr);
        EXPECT_FALSE(h.world().findWithTag("ViewDirectionMarker"));
        EXPECT_FALSE(h.vorgoObject()->getComponent<Rigidbody>()->isKinematic);
    }
}

// The cannon arena's copies: a box tagged "Bullet" knocks one out.
Json spawnerObject(float maxEnemies, int current) {
    // The ceiling MaxMaxEnemies is fixed at 5; the growth test picks its values around it.
    return {{"name", "Spawner"},
            {"tag", "EnemySpawner"},
            {"active", true},
            {"components",
             {component("EnemySpawner",
                        {{"maxEnemies", maxEnemies}, {"MaxMaxEnemies", 5}, {"currentEnemies", current}})}}};
}

// A cannon box flying past at `speed`, out of everyone's way.
Json box(const std::string& name, float speed = 10) {
    // With gravity off the speed stays as given. The default of 10 is enough for a knock-out and
    // 7.5 is not, so the limit lies between them.
    return {{"name", name},
            {"position", {30, 5, 30}},
            {"components",
             {component("Bullet"), component("BoxCollider", {{"size", {0.5, 0.5, 0.5}}}),
              component("Rigidbody", {{"useGravity", false}, {"velocity", {0, 0, speed}}})}}};
}

TEST(KnockOut, AFastBoxKnocksHimOutCountsOnceAndHeVanishesInAPortal) {
    Capture h("BonusLevel", {0, 0, 20}, {spawnerObject(3, 3), box("Box"), box("Box2")});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    // A copy of the position, because the object is gone by the time the portal is compared with
    // it.
    const Vec3 at = h.vorgoObject()->transform().position();
    h.touch("AIThirdPersonController", "Box");
    AICharacterControl& b = h.brain();
    EXPECT_EQ(h.vorgoObject()->tag(), "Untagged");
    EXPECT_FALSE(b.agent->enabled());
    auto& spawner = *h.at("Spawner")->getComponent<EnemySpawner>();
    // One knock-out raises the room by 0.35, from 3 to 3.35, and takes one from the current count,
    // from 3 to 2.
    EXPECT_FLOAT_EQ(spawner.maxEnemies, 3.35f);
    EXPECT_EQ(spawner.currentEnemies, 2);
    Component* record = h.at("GameManager")->getComponentByTypeName("Record");
    EXPECT_EQ(byname::get(record, "vorgoCounter")->get<int>(), 1);
    // A second box no longer counts.
    h.touch("AIThirdPersonController", "Box2");
    EXPECT_EQ(byname::get(record, "vorgoCounter")->get<int>(), 1);
    h.frames(1);
    EXPECT_FALSE(h.at("Box")); // broken
    EXPECT_TRUE(h.at("Box2"));
    // Draws 1 to 4 have a state of their own and the rest share Kill0: a draw of 3 gives Kill3,
    // while 0 or 7 gives Kill0.
    const std::string kill =
        b.RandomDeath >= 1 && b.RandomDeath <= 4 ? "Kill" + std::to_string(b.RandomDeath) : "Kill0";
    EXPECT_EQ(b.animator->stateName(), kill);

    h.seconds(0.7);
    EXPECT_NE(h.vorgoObject(), nullptr); // kill animation in place
    h.seconds(0.15);
    EXPECT_EQ(h.vorgoObject(), nullptr);
    GameObject* portal = h.world().find("Portal");
    ASSERT_NE(portal, nullptr);
    EXPECT_LT(distance(portal->transform().position(), at), 0.05f);
    EXPECT_LT(distance(portal->transform().forward(), Vec3{0, 1, 0}), 1e-3f); // turned -90 degrees about x
}

TEST(KnockOut, ABoxThatHasSlowedDownDoesNotKnockHimOut) {
    Capture h("BonusLevel", {0, 0, 20}, {spawnerObject(3, 3), box("Slow", 7.5f)});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(2);
    h.touch("AIThirdPersonController", "Slow");
    EXPECT_EQ(h.vorgoObject()->tag(), "Enemy");
    EXPECT_TRUE(h.brain().agent->enabled());
    h.frames(1);
    // A hit that does not count leaves the box whole too, even after the frame in which a counting
    // one would have vanished.
    EXPECT_TRUE(h.at("Slow"));
}

TEST(KnockOut, TheKillAnimationFollowsTheDraw) {
    std::map<std::string, int> seen;
    Capture h("BonusLevel", {0, 0, 20}, {spawnerObject(3, 3), box("Box")});
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // Seeding before the reload makes the draw depend on the seed alone, so the 60 results are
        // the same on each run. Reloading also brings back a fresh Vorgo and an unbroken box.
        h.world().random().reseed(seed);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.touch("AIThirdPersonController", "Box");
        const int d = h.brain().RandomDeath;
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 10);
        // The animator needs a frame to act on the trigger before its state can be read.
        h.frames(1);
        const std::string state = h.brain().animator->stateName();
        EXPECT_EQ(state, d >= 1 && d <= 4 ? "Kill" + std::to_string(d) : "Kill0");
        ++seen[state];
    }
    EXPECT_EQ(seen.size(), 5u);
    // Of 60 draws about 38 should give Kill0 and about 11 Kill1 or Kill2 together, which leaves a
    // wide margin.
    EXPECT_GT(seen["Kill0"], seen["Kill1"] + seen["Kill2"]); // 7 draws in 11
}

TEST(KnockOut, TouchingThePlayerWhileKnockedOutRemovesHimWithoutAPortal) {
    Capture h("BonusLevel", {0, 0, 20}, {spawnerObject(3, 3), box("Box")});
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    h.touch("AIThirdPersonController", "Box");
    h.seconds(0.3);
    // Both sides are told of the contact. Vorgo's side still leaves a marker and removes him,
    // while the player's side ignores him.
    h.touch("AIThirdPersonController", "FPSController");
    h.touch("FPSController", "AIThirdPersonController");
    EXPECT_TRUE(h.world().findWithTag("ViewDirectionMarker"));
    EXPECT_FALSE(h.lose().Catched); // his tag is cleared
    h.seconds(0.15);
    EXPECT_EQ(h.vorgoObject(), nullptr);
    // The portal would be due about 0.8 s after the hit. By now about 1.45 s have passed, so his
    // early removal has kept it from appearing.
    h.seconds(1);
    EXPECT_EQ(h.world().find("Portal"), nullptr);
}

TEST(KnockOut, TheRoomGrowsOnlyBelowTheCeiling) {
    struct Case {
        float before, after;
    };
    // The ceiling is tested before the step and does not clip the result: 4.9 is below 5 and grows
    // to 5.25, while 5 and 5.25 stay as they are.
    for (Case c : {Case{3, 3.35f}, Case{4.9f, 5.25f}, Case{5, 5}, Case{5.25f, 5.25f}}) {
        SCOPED_TRACE(c.before);
        Capture h("BonusLevel", {0, 0, 20}, {spawnerObject(c.before, 6), box("Box")});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(1);
        h.touch("AIThirdPersonController", "Box");
        auto& spawner = *h.at("Spawner")->getComponent<EnemySpawner>();
        EXPECT_FLOAT_EQ(spawner.maxEnemies, c.after);
        // The current count drops from 6 to 5 in each case, whether or not the room grew.
        EXPECT_EQ(spawner.currentEnemies, 5);
    }
}

} // namespace
