// Where and when Vorgo turns up: the story levels' spawner with its release conditions,
// and the cannon arena's spawner of ever faster copies.
#include <set>

#include <gtest/gtest.h>

#include "game/antagonist/EnemySpawner.h"
#include "game/antagonist/RegularEnemySpawner.h"
#include "game/antagonist/ThirdPersonCharacter.h"
#include "game/flow/SaveWorldCondition.h"
#include "tests/game/vorgo_scene.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// A bare named place with no components; the spawners' fields refer to it by this name.
Json point(const std::string& name, Vec3 at) {
    return {{"name", name}, {"position", v3(at)}};
}

// The order of the list matters. The game manager comes before the spawner, and Vorgo and the
// spawner are the last two, which a later test relies on to remove one and edit the other. S0 and
// S1 differ only in the sign of x, and Door lies apart from both, so his position alone tells
// where he came in.
Json storyScene() {
    Json spawner = {{"name", "Spawner"},
                    {"components",
                     {component("RegularEnemySpawner", {{"SpawnPoints", {"S0", "S1"}},
                                                        {"DoorSpawnPoint", "Door"},
                                                        {"SaveWorldCond", "GameManager"},
                                                        {"Inventory", "FPSController"}})}}};
    return scene({floorBlock(), gameManager(), playerRig({0, 0, -15}), music("LevelMusic", true),
                  music("ChaseMusic", false), waypoint("W0", {-5, 0, -10}), waypoint("W1", {5, 0, -10}),
                  point("S0", {-8, 0, 8}), point("S1", {8, 0, 8}), point("Door", {0, 0, 15}),
                  antagonist(vorgoBrain({"W0", "W1"})), spawner});
}

// All three levels hold the same objects, so a difference in behaviour comes from the level's name
// or the stored values. The order here gives the index passed to mustLoad: 0, 1, 2.
struct Story : VorgoWorld {
    Story()
        : VorgoWorld({{"House2Floor", storyScene()},
                      {"House1Floor", storyScene()},
                      {"Shed and Area", storyScene()}}) {}
    bool present() { return vorgoObject()->activeSelf(); }
    Vec3 vorgoAt() { return vorgoObject()->transform().position(); }
    SaveWorldCondition& flags() { return *at("GameManager")->getComponent<SaveWorldCondition>(); }
};

TEST(RegularEnemySpawner, HeStartsAtARandomSpawnPoint) {
    Story h;
    std::set<float> xs;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        // Seeded before the load, so the choice of point follows from the seed and the run is
        // repeatable.
        h.world().random().reseed(seed);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        // Stopped before the first frame, or his walk could carry him off the point by more than
        // the 0.01 allowed below.
        h.brain().agent->isStopped = true;
        h.frames(1);
        ASSERT_TRUE(h.present());
        EXPECT_NEAR(std::abs(h.vorgoAt().x), 8, 0.01f);
        EXPECT_NEAR(h.vorgoAt().z, 8, 0.01f);
        // Stores the nominal 8 or -8 and not the measured x, so tiny differences in position
        // cannot add entries and the size of the set is the number of points used.
        xs.insert(h.vorgoAt().x > 0 ? 8.0f : -8.0f);
    }
    EXPECT_EQ(xs.size(), 2u);
}

TEST(RegularEnemySpawner, TheStoryKeepsHimAwayOrLetsHimInLater) {
    struct Case {
        const char* name;
        int scene; // House2Floor, House1Floor, Shed and Area
        std::vector<std::pair<const char*, int>> stored;
        bool present;
    };
    // On the upper floor the key alone does not hold him back; the next test shows that key and
    // stair together do, and the third row shows that a stored release undoes it. On the ground
    // floor the key is enough to keep him out until VorgoReleased1 is stored.
    const Case cases[] = {
        {"upper floor, nothing yet", 0, {}, true},
        {"upper floor, key but the stair up", 0, {{"GarageKey", 1}}, true},
        {"upper floor, already released",
         0,
         {{"GarageKey", 1}, {"StairAtticDowned", 1}, {"VorgoReleased", 1}},
         true},
        {"ground floor, no key", 1, {}, true},
        {"ground floor, key", 1, {{"GarageKey", 1}}, false},
        {"ground floor, key, released", 1, {{"GarageKey", 1}, {"VorgoReleased1", 1}}, true},
        // The world condition, earlier in the scene file, marks the shed as his area on loading it.
        {"shed, first visit", 2, {}, true},
        {"shed, his area", 2, {{"VorgoArea", 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so values stored for one case do not reach the next. They are
        // written before the load so that the level starts with them.
        Story h;
        for (auto& [key, value] : c.stored)
            h.store().setInt(key, value);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(c.scene));
        h.frames(1);
        EXPECT_EQ(h.present(), c.present);
        // Well past the eight seconds of the timed entrance, so a row that expects him absent also
        // shows that no such timer is running.
        h.seconds(20);
        EXPECT_EQ(h.present(), c.present);
    }
}

TEST(RegularEnemySpawner, WithTheStairDownAndTheKeyHeComesInAtTheDoorEightSecondsLater) {
    Story h;
    h.store().setInt("GarageKey", 1);
    h.store().setInt("StairAtticDowned", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    EXPECT_FALSE(h.present());
    // With the frame above this is just short of 8 s, and the 0.15 s further down carries it just
    // past, so the two checks close in on the delay from both sides.
    h.seconds(7.9);
    EXPECT_FALSE(h.present());
    EXPECT_EQ(h.flags().VorgoReleased, 0);
    h.seconds(0.15);
    ASSERT_TRUE(h.present());
    // Looser than the check at the spawn points, because here his agent is not stopped and he may
    // have begun to walk.
    EXPECT_LT(distance(h.vorgoAt(), {0, 0, 15}), 0.2f);
    EXPECT_EQ(h.flags().VorgoReleased, 1);
    // Recorded, not stored: that is the world condition's business.
    EXPECT_FALSE(h.store().hasKey("VorgoReleased"));
    // He walks his patrol from there.
    h.seconds(1);
    EXPECT_FALSE(h.targetName().empty());
}

TEST(RegularEnemySpawner, TheGroundFloorLetsHimInWhenTheSceneSaysSo) {
    Story h;
    h.store().setInt("GarageKey", 1);
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(1));
    h.frames(1);
    ASSERT_FALSE(h.present());
    // The call only asks for the release; he appears, and the flag is set, in the frame step that
    // follows.
    h.at("Spawner")->getComponent<RegularEnemySpawner>()->ReleaseVorgo1Starter();
    EXPECT_FALSE(h.present()); // on the next frame
    h.frames(1);
    ASSERT_TRUE(h.present());
    EXPECT_LT(distance(h.vorgoAt(), {0, 0, 15}), 0.2f);
    EXPECT_EQ(h.flags().VorgoReleased1, 1);
}

TEST(RegularEnemySpawner, ALevelWithoutVorgoOrSpawnPointsIsSurvived) {
    Json s = storyScene();
    s["objects"].erase(s["objects"].size() - 2); // Vorgo
    Json noPoints = storyScene();
    // The spawner is the last object and has a single component, hence back() and index 0.
    noPoints["objects"].back()["components"][0]["SpawnPoints"] = Json::array();
    // There is nothing to compare: the test passes if the load succeeds and ten frames run
    // through.
    for (const Json& sc : {s, noPoints}) {
        VorgoWorld h({{"House2Floor", sc}});
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.frames(10);
    }
}

// The cannon arena.
Json arenaScene(float maxEnemies, float counter) {
    // The spawner starts inactive, so each test chooses the moment its delay begins. It is the
    // last object here too, since a later test edits it through back().
    Json spawner = {{"name", "Spawner"},
                    {"tag", "EnemySpawner"},
                    {"active", false},
                    {"components",
                     {component("EnemySpawner", {{"Enemy", "templates/copy.json"},
                                                 {"PortalEffect", "templates/portal.json"},
                                                 {"SpawnPoints", {"S0", "S1"}},
                                                 {"maxEnemies", maxEnemies},
                                                 {"MaxMaxEnemies", 5},
                                                 {"currentEnemies", 0},
                                                 {"EnemyCounter", counter}})}}};
    return scene({floorBlock(), gameManager({component("Record")}), playerRig({0, 0, -15}),
                  point("S0", {-8, 0, 8}), point("S1", {8, 0, 8}), spawner});
}

// Writes the two files that the spawner's Enemy and PortalEffect fields name. They have to exist
// before the first copy is due.
void writeTemplates(Harness& h) {
    // A copy stands where it is put: it is not named AIThirdPersonController.
    Json copy = antagonist({{"ThisIsVorgo", false}}, {}, Json::object(), "VorgoCopy");
    copy["children"] = Json::array();
    h.content.write("templates/copy.json", copy.dump());
    h.content.write("templates/portal.json", R"({"name": "Portal"})");
}

struct Arena : VorgoWorld {
    explicit Arena(float maxEnemies = 3, float counter = 0.2f)
        : VorgoWorld({{"BonusLevel", arenaScene(maxEnemies, counter)}}) {
        writeTemplates(*this);
        mustLoad(0);
        frames(1);
    }
    // The arena scene has no Vorgo of its own, so whatever is found here was spawned.
    std::vector<AICharacterControl*> copies() { return world().findComponents<AICharacterControl>(); }
    EnemySpawner& spawner() { return *at("Spawner")->getComponent<EnemySpawner>(); }
    // One copy hit by a fast box.
    void knockOut(AICharacterControl& copy) {
        GameObject* box = world().createObject("Box");
        box->setTag("Bullet");
        // Calls the handler directly, with no physics step needed, so the room and the count have
        // changed by the time this returns.
        copy.onTriggerEnter(*box->addComponent<Collider>());
    }
};

TEST(EnemySpawner, FillsItsRoomOneCopyPerFrameAboutThreeSecondsAfterActivation) {
    Arena h;
    h.seconds(5);
    EXPECT_TRUE(h.copies().empty()); // waiting for the player
    h.at("Spawner")->setActive(true);
    // This is 177 frames, three short of 3 s. The twelve frames that follow reach 3.15 s, so the
    // whole filling falls inside the recorded span.
    h.seconds(2.95);
    EXPECT_TRUE(h.copies().empty());
    std::vector<size_t> perFrame;
    for (int i = 0; i < 12; ++i) {
        h.frames(1);
        perFrame.push_back(h.copies().size());
    }
    // Somewhere in these frames: 1, 2, 3, then no more.
    std::vector<size_t> growth;
    // Keeps a count only when it differs from the last one: 0, 0, 1, 2, 3, 3 becomes 0, 1, 2, 3.
    // Two copies in one frame would leave a gap in the list and fail the comparison.
    for (size_t n : perFrame)
        if (growth.empty() || growth.back() != n) growth.push_back(n);
    EXPECT_EQ(growth.front(), 0u);
    EXPECT_EQ(std::vector<size_t>(growth.begin() + 1, growth.end()), (std::vector<size_t>{1, 2, 3}));
    h.seconds(5);
    EXPECT_EQ(h.copies().size(), 3u);
    EXPECT_EQ(h.spawner().currentEnemies, 3);
    // Three copies, each raising the counter by 0.01 from 0.2.
    EXPECT_NEAR(h.spawner().EnemyCounter, 0.23f, 1e-5f);

    // Each copy a little faster than the one before, at a spawn point, unrotated.
    auto bodies = h.world().findComponents<ThirdPersonCharacter>();
    ASSERT_EQ(bodies.size(), 3u);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        // A copy takes the counter as it stands before its own raise: 0.2, 0.21, 0.22. The first
        // therefore moves at 0.7 and steps every 0.35 - 0.04 = 0.31 s, the third at 0.72 and every
        // 0.306 s. Pairing by index needs the bodies listed in the order they were spawned.
        const float c = 0.2f + 0.01f * float(i);
        EXPECT_NEAR(bodies[i]->m_MoveSpeedMultiplier, c + 0.5f, 1e-5f);
        EXPECT_NEAR(bodies[i]->m_AnimSpeedMultiplier, c + 1, 1e-5f);
        EXPECT_NEAR(bodies[i]->StepRate, 0.35f - 0.2f * c, 1e-5f);
    }
}

TEST(EnemySpawner, AKnockOutRaisesTheRoomByAThirdOfACopy) {
    Arena h;
    h.at("Spawner")->setActive(true);
    h.seconds(7); // full, and every pending spawn has come due
    ASSERT_EQ(h.copies().size(), 3u);
    h.knockOut(*h.copies()[0]);
    // The room grows by 0.35 for each knock-out, but only whole copies fit, so 3.35 still holds
    // three.
    EXPECT_NEAR(h.spawner().maxEnemies, 3.35f, 1e-5f);
    EXPECT_EQ(h.spawner().currentEnemies, 2);
    // Stops at 2.9 s and then goes on to 3.1 s, to catch the replacement between the two checks.
    h.seconds(2.9);
    EXPECT_EQ(h.spawner().currentEnemies, 2);
    h.seconds(0.2);
    EXPECT_EQ(h.spawner().currentEnemies, 3); // one back, 3 s later
    h.seconds(4);
    EXPECT_EQ(h.spawner().currentEnemies, 3);
    EXPECT_EQ(h.copies().size(), 3u); // the knocked-out one is gone

    // Two more knock-outs: 3.70, then 4.05, room for a fourth.
    for (int i = 0; i < 2; ++i) {
        // The list is fetched again each time, since the copy hit before is gone. Four seconds
        // outlast the 3 s delay, so the room is full again before the next hit.
        h.knockOut(*h.copies()[0]);
        h.seconds(4);
    }
    EXPECT_NEAR(h.spawner().maxEnemies, 4.05f, 1e-4f);
    EXPECT_EQ(h.spawner().currentEnemies, 4);
}

TEST(EnemySpawner, NothingToSpawnOrNowhereToPutItIsSurvived) {
    Json noPoints = arenaScene(3, 0);
    noPoints["objects"].back()["components"][0]["SpawnPoints"] = Json::array();
    Json noTemplate = arenaScene(3, 0);
    noTemplate["objects"].back()["components"][0]["Enemy"] = nullptr;
    for (const Json& sc : {noPoints, noTemplate}) {
        VorgoWorld h({{"BonusLevel", sc}});
        // Written for both scenes, so that in the first one the spawn points are the only thing
        // lacking.
        writeTemplates(h);
        ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
        h.at("Spawner")->setActive(true);
        // Past the 3 s delay, so a spawn has come due; the count must stay at 0 when no copy was
        // made.
        h.seconds(4);
        EXPECT_EQ(h.at("Spawner")->getComponent<EnemySpawner>()->currentEnemies, 0);
    }
}

} // namespace
