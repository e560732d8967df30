// The duck arena: the controller's spawning, kills and record, little ducks turning, the
// start volume, muscle ducks walking up and throwing, dying as rag dolls and the slow
// motion of a blast death; first on small scenes, then the game's own "BonusLevel 2"
// played as a player would.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/LosePlayer.h"
#include "game/bonus/BonusLevelStarter2.h"
#include "game/bonus/BonusMuscleDuck.h"
#include "game/bonus/BoxDynamite.h"
#include "game/bonus/BoxEnemy.h"
#include "game/bonus/DuckControllerBonus.h"
#include "game/bonus/DuckOrder.h"
#include "game/bonus/LittleDuckBonus.h"
#include "game/flow/Localisation.h"
#include "tests/game/vorgo_scene.h"
#include "tests/support/localised_text.h"

namespace vorgo::testing {
namespace {

// The text starts as "-", which no count produces, so a test can tell a label the controller has
// written from one it has left alone.
Json textLabel(const std::string& name) {
    return {{"name", name}, {"components", {component("Text", {{"text", "-"}})}}};
}

// Builds the controller object from short, fixed defaults, then lays the test's settings over
// them. MinTime and MaxTime are equal, which leaves the spawn timer no spread, so the tests can
// count attempts by the clock. The other values name objects that arenaScene puts in the same
// scene; rename one there and the reference here has to follow.
Json controllerObject(Json settings = Json::object()) {
    Json c = {{"MinTime", 1},
              {"MaxTime", 1},
              {"MaxLittleDuckNumber", 3},
              {"MaxMuscleDuckNumber", 2},
              {"MaxMuscleDuckClamp", 4},
              {"EveryNKilledDucks", 3},
              {"Spawns", {"SpawnA", "SpawnB"}},
              {"LittleDuck", "templates/little.json"},
              {"VorgoOnCouch", "Vorgo"},
              {"DuckCounter", "Labels/Count"},
              {"RecordCounter", "Labels/Best"},
              {"KilledDucksTx", "Labels/LoseCount"},
              {"KilledDuckRecordTx", "Labels/LoseBest"},
              {"Hint", "Hint"},
              {"Music", "Music"}};
    // Replaces whole top-level keys and does not merge lists: passing an empty Spawns list leaves
    // no spawn points, where a merge would keep SpawnA and SpawnB.
    c.update(settings);
    // A two-state stand for the arena's timeline. Wait is the first state, and the trigger Do
    // leads to Go from wherever it is, Go included because of toSelf. A test sees that Do was
    // fired by finding the animator in Go.
    Json timeline = {{"parameters", {{"Do", "trigger"}}}, {"states", {{{"name", "Wait"}}, {{"name", "Go"}}}},
                     {"anyState", {{{"to", "Go"}, {"when", {{{"trigger", "Do"}}}}, {"toSelf", true}}}}};
    return {{"name", "DuckController"},
            {"components", {component("DuckControllerBonus", c), component("Animator", {{"controller", timeline}})}}};
}

// A controller with its labels, two spawn points, Vorgo with his order, the hint and
// the music; little ducks without a body (they turn where they stand).
Json arenaScene(Json settings = Json::object(), Json extra = Json::array()) {
    // Vorgo sits until the trigger Order arrives, so being in the state Order proves the
    // controller reached his animator through VorgoOnCouch.
    Json order = {{"parameters", {{"Order", "trigger"}}}, {"states", {{{"name", "Sit"}}, {{"name", "Order"}}}},
                  {"anyState", {{{"to", "Order"}, {"when", {{{"trigger", "Order"}}}}}}}};
    Json objects = {playerRig({0, 0, 0}),
                    controllerObject(settings),
                    {{"name", "SpawnA"}, {"position", {4, 0, 10}}},
                    {{"name", "SpawnB"}, {"position", {-4, 0, 10}}},
                    {{"name", "Vorgo"},
                     {"components", {component("Animator", {{"controller", order}}), component("DuckOrder")}}},
                    {{"name", "Hint"}, {"components", {component("Hints", {{"HintTime", 2}})}}},
                    music("Music", true),
                    {{"name", "Labels"},
                     {"children", {textLabel("Count"), textLabel("Best"), textLabel("LoseCount"), textLabel("LoseBest")}}},
                    {{"name", "Starter"},
                     {"position", {0, 0, -20}},
                     {"components", {component("BonusLevelStarter2"), component("BoxCollider", {{"isTrigger", true}})}}}};
    // The test's own objects go in behind the standard ones, in the same scene, so they are there
    // from the first frame just as the controller is.
    for (auto& o : extra)
        objects.push_back(o);
    return scene(objects);
}

// The small arena. The constructor only prepares content: the scene goes to the base class and the
// three duck templates are written beside it. Nothing is loaded until start(), which leaves a test
// room to put saved values in the store first. The muscle duck templates are bare tagged objects,
// enough for code that counts ducks by tag, and their names tell a bomber from an ordinary one.
struct Arena2 : VorgoWorld {
    explicit Arena2(Json settings = Json::object(), Json extra = Json::array(), int littleBombChance = 0)
        : VorgoWorld({{"BonusLevel 2", arenaScene(std::move(settings), std::move(extra))}}) {
        auto duck = [](const std::string& name, const std::string& tag) { return Json{{"name", name}, {"tag", tag}}; };
        content.write("templates/muscle.json", duck("Muscle", "MuscleDuckBonus").dump());
        content.write("templates/bomber.json", duck("Bomber", "MuscleDuckBonus").dump());
        Json little = duck("Little", "LittleDuckBonus");
        // With TurnTimeMin and TurnTimeMax both 2 a little duck becomes turnable at exactly 2 s,
        // and TimeFirstTurn gives the first of the opening pair 1 s. The bomb chance comes from
        // the test, 0 unless it says otherwise, so what a duck turns into is not left to luck.
        little["components"] = {component("LittleDuckBonus", {{"TurnCharacter", "templates/muscle.json"},
                                                               {"BombDuck", "templates/bomber.json"},
                                                               {"TurnTimeMin", 2},
                                                               {"TurnTimeMax", 2},
                                                               {"TurnEverySeconds", 1},
                                                               {"BombDuckChance", littleBombChance},
                                                               {"TimeFirstTurn", 1}})};
        content.write("templates/little.json", little.dump());
    }
    // Call it once, after any change to the store: the controller picks up the saved record as the
    // scene starts. The one frame lets the components start before the test looks at them.
    void start() {
        mustLoad(0);
        frames(1);
    }
    DuckControllerBonus& controller() { return *at("DuckController")->getComponent<DuckControllerBonus>(); }
    int tagged(const char* tag) { return int(world().findAllWithTag(tag).size()); }
    std::string text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
    // Puts out a little duck from the controller's own template without going through its order,
    // its timer or its limit, so a test can choose how many there are and where.
    GameObject* spawnLittle(Vec3 where) {
        return world().spawn(*controller().LittleDuck, where, Quat::identity());
    }
};

// The muscle duck limit is 0, so a turn in this test can only come from the opening pair's own
// timers. The clock runs 0.3, 1.1, 2.1 and 2.3 s after the order, chosen to fall on either side of
// the two turns.
TEST(DuckController, ItWaitsForTheOrderThenSpawnsTheOpeningPairThatTurnsOnItsOwnTimer) {
    Arena2 h(Json{{"MaxMuscleDuckNumber", 0}});
    h.start();
    EXPECT_FALSE(h.shown("Music")) << "the music waits for the start";
    h.seconds(5);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 0) << "nothing before the order";

    // The order is given through Vorgo's component, not the controller, so the way from one to the
    // other is tested too. The first duck is out by the time the call returns, with no frame in
    // between.
    h.at("Vorgo")->getComponent<DuckOrder>()->DucksOrder();
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 1);
    GameObject* first = h.world().findWithTag("LittleDuckBonus");
    EXPECT_LT(distance(first->transform().position(), Vec3{4, 0, 10}), 1e-4f) << "at the first spawn point";
    // Timed spawning stays shut until the second duck of the pair is out; otherwise the timer
    // could slip a third one in between them.
    EXPECT_FALSE(h.controller().CanSpawn);
    h.seconds(0.3);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 2);
    EXPECT_TRUE(h.controller().CanSpawn);
    // The opening turns ignore the limit (0 here): after 1 s and after 2 s.
    h.seconds(0.8);
    // 1.1 s after the order: the first duck, due at 1 s, has turned, which leaves one little duck
    // and one muscle duck.
    EXPECT_EQ(h.tagged("MuscleDuckBonus"), 1);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 1);
    h.seconds(1.0);
    // 2.1 s after the order. The second duck counts its 2 s from its own, later spawn, so it is
    // still little here. It came out within the first 0.3 s, so by 2.3 s its time is up.
    EXPECT_EQ(h.tagged("MuscleDuckBonus"), 1) << "the second waits a second longer";
    h.seconds(0.2);
    EXPECT_EQ(h.tagged("MuscleDuckBonus"), 2);
}

// The limit of 0 muscle ducks matters here: the ducks become turnable at 2 s and the test runs
// past that, so with room to turn they would leave the count and the controller would refill it.
TEST(DuckController, SpawnAttemptsKeepToTheLittleDuckLimitAndRedrawTheirTimer) {
    Arena2 h(Json{{"MaxMuscleDuckNumber", 0}, {"MaxLittleDuckNumber", 3}, {"MinTime", 0.5}, {"MaxTime", 0.5}});
    h.start();
    for (int i = 0; i < 3; ++i)
        h.spawnLittle({float(i), 0, 0});
    // No order is given in this test, so the gate that the opening pair would open is opened by
    // hand.
    h.controller().CanSpawn = true;
    // With the timer fixed at 0.5 s, 2.1 s holds several attempts, and each finds the limit of 3
    // already reached.
    h.seconds(2.1);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 3) << "three out: the attempts spawn nothing";
    // The three ducks were put out by the test, not by the controller, and still count towards its
    // limit.
    EXPECT_EQ(h.controller().CurrentLittleDuckNumber, 3);
    EXPECT_GT(h.controller().Timer, 0) << "but still redraw the timer";
    // Takes one duck away, leaving two. The 0.6 s that follow are longer than the 0.5 s timer, so
    // at least one attempt falls inside them and brings the number back to 3, and no further.
    h.world().remove(h.world().findWithTag("LittleDuckBonus"));
    h.seconds(0.6);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 3) << "room for one: a spawn point gets it";
}

// Two ways to raise the limit with different rules: kills raise it by one at every Nth kill and
// pay no heed to the clamp, while MaxMuscleDuckPlus stops at it.
TEST(DuckController, KillsRaiseTheMuscleDuckLimitEveryNKillsAndThePlusStopsAtTheClamp) {
    struct Case {
        int everyN;
        std::vector<int> limits; // after kills 1, 2, ...
    };
    // With N = 3 and a limit of 2, kills 3, 6 and 9 give 3, 4 and 5, the last one past the clamp
    // of 4. N = 0 means kills do not raise the limit, and must not end in a division by zero. N =
    // 1 raises it at each kill: 3, 4, 5, 6.
    for (const Case& c : {Case{3, {2, 2, 3, 3, 3, 4, 4, 4, 5}}, Case{0, {2, 2, 2, 2}}, Case{1, {3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.everyN);
        Arena2 h(Json{{"EveryNKilledDucks", c.everyN}, {"MaxMuscleDuckNumber", 2}, {"MaxMuscleDuckClamp", 4}});
        h.start();
        for (size_t k = 0; k < c.limits.size(); ++k) {
            h.controller().KillDuckCount();
            EXPECT_EQ(h.controller().KilledDucks, int(k + 1));
            EXPECT_EQ(h.controller().MaxMuscleDuckNumber, c.limits[k]) << "after kill " << k + 1;
        }
    }
    Arena2 h(Json{{"MaxMuscleDuckNumber", 2}, {"MaxMuscleDuckClamp", 4}});
    h.start();
    // Five calls from 2 would reach 7 unchecked; the clamp holds it at 4.
    for (int i = 0; i < 5; ++i)
        h.controller().MaxMuscleDuckPlus();
    EXPECT_EQ(h.controller().MaxMuscleDuckNumber, 4);
}

// Covers a run below, above and level with the stored record, and a player with no record yet. A
// stored value of -1 in the table means the key is not written at all.
TEST(DuckController, TheRecordIsKeptOnlyWhenARunBeatsIt) {
    struct Case {
        int stored, kills, after;
    };
    for (const Case& c : {Case{9, 7, 9}, Case{9, 12, 12}, Case{9, 9, 9}, Case{-1, 0, 0}, Case{-1, 3, 3}}) {
        SCOPED_TRACE(std::to_string(c.kills) + " against " + std::to_string(c.stored));
        Arena2 h;
        // Has to come before start(), because the controller's KilledDuckRecord is checked
        // straight after the first frame and must already hold the stored value.
        if (c.stored >= 0) h.store().setInt("KilledDuckRecord", c.stored);
        h.start();
        EXPECT_EQ(h.controller().KilledDuckRecord, std::max(c.stored, 0));
        // Sets the kills directly instead of counting them up through KillDuckCount, which would
        // raise the muscle duck limit along the way.
        h.controller().KilledDucks = c.kills;
        h.frames(1);
        EXPECT_EQ(h.text("Labels/Count"), std::to_string(c.kills)) << "the play screen every frame";
        // The lose screen's label is still untouched during play; it is filled in when RecordInit
        // runs.
        EXPECT_EQ(h.text("Labels/LoseCount"), "-");
        h.controller().RecordInit();
        EXPECT_EQ(h.controller().KilledDuckRecord, c.after);
        // With no record and no kills the key stays absent, since 0 does not beat the starting 0,
        // and getInt hands back its default of -1. In the other cases the store holds the better
        // of the two numbers, for example 12 for 12 kills against 9.
        EXPECT_EQ(h.store().getInt("KilledDuckRecord", -1), c.stored < 0 && c.kills == 0 ? -1 : c.after);
        EXPECT_EQ(h.text("Labels/LoseCount"), std::to_string(c.kills));
        EXPECT_EQ(h.text("Labels/LoseBest"), std::to_string(c.after));
    }
}

// Calls the controller's methods one by one, as the timeline would, and looks for the effect of
// each on the object it is wired to.
TEST(DuckController, TheArenasAnimationsStartMusicHintAndVorgosOrder) {
    Arena2 h;
    h.start();
    h.controller().MusicOn();
    EXPECT_TRUE(h.shown("Music"));
    // The hint is switched off first, so that seeing it afterwards is the work of HintOn and not
    // of the scene. Its HintTime is 2 s, and 2.1 s later it has to be gone.
    h.at("Hint")->setActive(false);
    h.controller().HintOn();
    EXPECT_TRUE(h.shown("Hint"));
    h.seconds(2.1);
    EXPECT_FALSE(h.shown("Hint")) << "a timed hint";
    h.controller().VorgoOrderAnim();
    // The trigger is taken up when the animator next updates, so the state is read one frame after
    // the call.
    h.frames(1);
    EXPECT_TRUE(h.at("Vorgo")->getComponent<Animator>()->isInState("Order"));
    h.controller().DuckOrder();
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 1);
}

// An empty spawn list has to be reported and then survived: the diagnostic must name both the
// component and the setting, so whoever edits the scene can find it.
TEST(DuckController, WithoutSpawnPointsItSaysSoAndSpawnsNothing) {
    Arena2 h(Json{{"Spawns", Json::array()}});
    h.start();
    bool said = false;
    for (const std::string& d : h.world().log().diagnostics())
        said |= d.find("DuckController") != std::string::npos && d.find("Spawns") != std::string::npos;
    EXPECT_TRUE(said);
    // Forces both ways of spawning, the opening pair and the timed attempts, since each would have
    // to choose from the empty list.
    h.controller().FirstSpawn();
    h.controller().CanSpawn = true;
    h.seconds(2);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 0);
}

// M1 and M2 are bare objects with the muscle duck's tag, which is enough to fill the limit of 2.
// The little ducks must then wait, and stay ready, until one of the two goes.
TEST(LittleDuck, ItTurnsOnlyWhileThereIsRoomForAnotherMuscleDuck) {
    Arena2 h(Json{{"MaxMuscleDuckNumber", 2}},
             {{{"name", "M1"}, {"tag", "MuscleDuckBonus"}}, {{"name", "M2"}, {"tag", "MuscleDuckBonus"}}});
    h.start();
    h.spawnLittle({0, 0, 5});
    h.spawnLittle({2, 0, 5});
    // Twice the 2 s turning time, so what holds the ducks back is the lack of room and not their
    // age; Turnable being true confirms it.
    h.seconds(4);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 2) << "two muscle ducks about: they keep wandering";
    EXPECT_TRUE(h.world().findWithTag("LittleDuckBonus")->getComponent<LittleDuckBonus>()->Turnable);
    // Makes one place free. The first little duck to turn fills it, so the other must count the
    // new muscle duck and hold back. If both decided on the same old count there would be three.
    h.world().remove(h.at("M1"));
    h.frames(2);
    EXPECT_EQ(h.tagged("LittleDuckBonus"), 1) << "one gone: exactly one turns at once";
    EXPECT_EQ(h.tagged("MuscleDuckBonus"), 2);
}

// A limit of 10 for four ducks takes room out of the question, and chances of 0 and 100 take out
// luck, so the test sees just the time and the choice of template.
TEST(LittleDuck, ItCannotTurnBeforeItsTimeAndTheBombChanceDecidesWhatItBecomes) {
    for (int chance : {0, 100}) {
        SCOPED_TRACE(chance);
        Arena2 h(Json{{"MaxMuscleDuckNumber", 10}}, Json::array(), chance);
        h.start();
        for (int i = 0; i < 4; ++i)
            h.spawnLittle({float(i), 0, 5});
        // 1.9 s is just short of the fixed 2 s, and the 0.2 s after it carry the clock to 2.1 s,
        // by when the four have turned.
        h.seconds(1.9);
        EXPECT_EQ(h.tagged("LittleDuckBonus"), 4) << "not turnable before 2 s";
        h.seconds(0.2);
        EXPECT_EQ(h.tagged("LittleDuckBonus"), 0);
        EXPECT_EQ(h.world().findAllWithTag("MuscleDuckBonus").size(), 4u);
        for (GameObject* d : h.world().findAllWithTag("MuscleDuckBonus"))
            EXPECT_EQ(d->name(), chance == 100 ? "Bomber" : "Muscle");
    }
}

// Uses a duck with a NavMeshAgent and an AICharacterControl, placed in the scene itself, because
// the shared template has no body to send anywhere. The brain's target is what shows where the
// duck is heading.
TEST(LittleDuck, WaypointsAndRedirectVolumesTellItWhereToGo) {
    Json waypoints = Json::array();
    // Three waypoints in a row along x, with W2 inactive; the duck must gather the other two and
    // leave that one out.
    for (int i = 0; i < 3; ++i)
        waypoints.push_back({{"name", "W" + std::to_string(i)},
                             {"tag", "WaypointLittleDuck"},
                             {"position", {i * 3, 0, 0}},
                             {"active", i != 2}});
    waypoints.push_back({{"name", "SpawnLittleDuck"}, {"components", {component("SpawnLittleDuck", {{"TargetForDuck", "Exit"}})}}});
    waypoints.push_back({{"name", "Exit"}, {"position", {0, 0, 20}}});
    Json littleDuck = {{"name", "Duck"},
                       {"tag", "LittleDuckBonus"},
                       {"components",
                        {component("NavMeshAgent"), component("AICharacterControl", {{"ThisIsVorgo", false}}),
                         component("LittleDuckBonus", {{"Speed", 1.5}})}}};
    waypoints.push_back(littleDuck);
    Arena2 h(Json::object(), waypoints);
    h.start();
    LittleDuckBonus& duck = *h.at("Duck")->getComponent<LittleDuckBonus>();
    AICharacterControl& brain = *h.at("Duck")->getComponent<AICharacterControl>();
    EXPECT_EQ(duck.Waypoints.size(), 2u) << "the waypoints out in the scene";
    // The duck's Speed has to reach the agent, since the agent's speed is what the walking goes
    // by.
    EXPECT_FLOAT_EQ(brain.agent->speed, 1.5f);
    ASSERT_NE(brain.target.get(), nullptr);
    EXPECT_EQ(brain.target->compareTag("WaypointLittleDuck"), true);
    // The volume overrides the waypoint with its own TargetForDuck, and reaching a waypoint puts
    // the duck back on its round. Which waypoint comes next is left open, so the test checks the
    // tag and not the object.
    h.touch("Duck", "SpawnLittleDuck");
    EXPECT_EQ(brain.target.get(), h.at("Exit"));
    h.touch("Duck", "W0");
    EXPECT_TRUE(brain.target->compareTag("WaypointLittleDuck")) << "a waypoint reached: the next one";
}

// Going in swaps a musicIndex of 0 and 1 and leaves 2 as it is, so after two entries the stored
// value is back in each of the three cases.
TEST(BonusLevelStarter2, EachEntryFlipsTheMusicIndexAndFiresDo) {
    for (int stored : {0, 1, 2}) {
        SCOPED_TRACE(stored);
        Arena2 h;
        h.store().setInt("musicIndex", stored);
        h.start();
        Animator& timeline = *h.at("DuckController")->getComponent<Animator>();
        // Another object entering the volume must change nothing: the timeline is still in Wait a
        // frame later.
        h.touch("Starter", "Music"); // not the player
        h.frames(1);
        EXPECT_TRUE(timeline.isInState("Wait")) << timeline.stateName();
        // 1 - stored turns 0 into 1 and 1 into 0; for 2 it would give -1, so that case is kept
        // apart.
        const int flipped = stored == 2 ? 2 : 1 - stored;
        h.touch("Starter", "FPSController");
        EXPECT_EQ(h.store().getInt("musicIndex"), flipped);
        h.frames(1);
        EXPECT_TRUE(timeline.isInState("Go"));
        h.frames(1);
        // Puts the timeline back by hand. Without this it would still be in Go from the first
        // entry, and the second Do could not be told from the first.
        timeline.Play("Wait");
        h.touch("Starter", "FPSController");
        EXPECT_EQ(h.store().getInt("musicIndex"), stored) << "twice: back to where it was";
        h.frames(1);
        EXPECT_TRUE(timeline.isInState("Go")) << "and Do again";
        EXPECT_TRUE(h.shown("Starter")) << "the starter stays";
    }
}

// ---------------------------------------------------------------- the muscle duck

// The game's own duck on a small floor: the player, a controller, and the duck itself.
struct Gym : Harness {
    // Ducks "Duck", "Duck1", ... at the given places, facing the player.
    explicit Gym(std::vector<Vec3> ducks = {{0, 0, 14}}) : Harness(ContentFolder{}, defaultContentDir()) {
        // The player stands at the origin, and the ducks are placed at positive z and turned by
        // 180 degrees, so they start out facing it. LosePlayer is there for the box hits.
        Json player = {{"name", "FPSController"},
                       {"tag", "Player"},
                       {"position", {0, 1, 0}},
                       {"components",
                        {{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}},
                         {{"type", "LosePlayer"}}}}};
        // One metre thick and centred at -0.5, so its top is at y = 0; the heights checked in the
        // rag doll test are heights above the floor. It reaches 20 m from the origin along x and
        // z.
        Json floor = {{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}};
        Json controller = {{"name", "DuckController"},
                           {"components", {{{"type", "DuckControllerBonus"}, {"EveryNKilledDucks", 3}}}}};
        Json objects = {floor, player, controller};
        // The first duck is plain "Duck" and the next ones "Duck1", "Duck2"; duck(), animator()
        // and bone() below look up the first one by that name.
        for (size_t i = 0; i < ducks.size(); ++i)
            objects.push_back({{"name", i ? "Duck" + std::to_string(i) : std::string("Duck")},
                               {"template", "templates/bonus2/muscle_duck.json"},
                               {"position", v3(ducks[i])},
                               {"rotation", {0, 180, 0}}});
        Json nav = {{"agentHeight", 2.2}, {"agentRadius", 0.6}, {"cellSize", 0.25}, {"cellHeight", 0.1}};
        // The small scene runs under the arena's name. Load errors are reported as test failures
        // one by one, so a broken template shows its own message and not just the checks that fail
        // after it.
        auto errors = rt->loadSceneJson({{"settings", {{"navigation", nav}}}, {"objects", objects}}, "BonusLevel 2");
        for (auto& e : errors)
            ADD_FAILURE() << e;
        frames(1);
    }
    GameObject* at(const std::string& path) { return world().findPath(path); }
    // Looks the duck up anew and dereferences it unchecked, so it may be called only while the
    // duck is in the scene. A reference kept from it goes stale as well once the body has been
    // removed.
    BonusMuscleDuck& duck() { return *at("Duck")->getComponent<BonusMuscleDuck>(); }
    Animator& animator() { return *at("Duck")->getComponent<Animator>(); }
    DuckControllerBonus& controller() { return *at("DuckController")->getComponent<DuckControllerBonus>(); }
    GameObject* player() { return at("FPSController"); }
    Rigidbody* bone(size_t i) { return duck().BoneRigidBodies[i].get(); }
    // Steps until `done` or `limit` seconds.
    template <class F>
    bool until(F done, double limit) {
        // Asks before each frame and once more after the last, so a condition that already holds
        // costs no frame and one that comes true on the final frame still counts.
        for (int i = 0; i < int(limit / kDt); ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    float throwingTime() { return animator().isInState("Throw") ? animator().stateTime() : -1; }
};

// Follows one duck through a full round: walking, stopping, taking a box, throwing it and setting
// off again. The order matters, as each part starts from the state the one before it left.
TEST(MuscleDuck, ItWalksUpStopsAtItsDistanceTurnsToThePlayerAndThrowsABox) {
    Gym g;
    BonusMuscleDuck& duck = g.duck();
    AICharacterControl& brain = *g.at("Duck")->getComponent<AICharacterControl>();
    EXPECT_EQ(brain.target.get(), g.player());
    EXPECT_FLOAT_EQ(brain.agent->speed, 1);
    EXPECT_GE(duck.StopDistance, duck.MinDistance);
    EXPECT_LE(duck.StopDistance, duck.MaxDistance);
    // The distance is picked between MinDistance and MaxDistance, so the test reads the value this
    // duck got and measures against that.
    const float stop = duck.StopDistance;

    ASSERT_TRUE(g.until([&] { return duck.inRange; }, 15)) << "it walks up";
    EXPECT_LE(duck.distance, stop);
    // Not far inside the distance either: the duck has to stop as it crosses the line, not coast
    // on towards the player.
    EXPECT_GT(duck.distance, stop - 0.3f);
    EXPECT_FLOAT_EQ(brain.agent->speed, 0);
    EXPECT_TRUE(duck.PausedThrow);
    g.frames(1);
    EXPECT_TRUE(g.animator().isInState("TakeBox"));
    EXPECT_TRUE(duck.ThrowProgress);

    // Turned away, it comes round to the player while the throw goes on.
    g.at("Duck")->transform().setRotation(Quat::euler(0, 90, 0));
    ASSERT_TRUE(g.until([&] { return !g.world().findComponents<BoxEnemy>().empty(); }, 3)) << "a box leaves its hands";
    const Vec3 toPlayer = (g.player()->transform().position() - g.at("Duck")->transform().position()).normalized();
    EXPECT_GT(dot(g.at("Duck")->transform().forward(), toPlayer), 0.9f);
    EXPECT_FALSE(g.at("Duck/Ragdoll/ForearmR/Box")->activeSelf()) << "the box in its hands went";
    // 0.85 for each metre, up to 10: from 8 m the force is 6.8.
    EXPECT_NEAR(duck.ThrowForce, std::min(duck.distance * 0.85f, 10.0f), 1e-3f);
    BoxEnemy* box = g.world().findComponents<BoxEnemy>().front();
    // A few frames for the impulse to show up as velocity before its direction is checked.
    g.frames(3);
    EXPECT_GT(dot(box->gameObject().getComponent<Rigidbody>()->velocity, toPlayer), 5) << "at the player";
    EXPECT_EQ(box->gameObject().tag(), "PlayerBullet");

    // The player steps back during the throw: no chase until the throw is over.
    g.player()->transform().translate(Vec3{0, 0, -8});
    g.frames(1);
    EXPECT_TRUE(duck.inRange);
    EXPECT_FLOAT_EQ(brain.agent->speed, 0);
    ASSERT_TRUE(g.until([&] { return !duck.ThrowProgress; }, 3));
    // Range is judged again in the frame after the throw has ended, so the change shows one frame
    // later.
    g.frames(1);
    EXPECT_FALSE(duck.inRange);
    EXPECT_FLOAT_EQ(brain.agent->speed, 1) << "then it follows";
}

// The three distances give 3.4, 9.35 and, from 17 cut down, 10.
TEST(MuscleDuck, TheThrowsImpulseGrowsWithTheDistanceUpToTen) {
    for (float d : {4.0f, 11.0f, 20.0f}) {
        SCOPED_TRACE(d);
        Gym g;
        BonusMuscleDuck& duck = g.duck();
        // The distance is set by hand and the throw called straight after, with no frame between,
        // because the duck keeps this value up to date itself while it runs.
        duck.distance = d;
        duck.TrueThrow();
        EXPECT_FLOAT_EQ(duck.ThrowForce, std::min(d * 0.85f, 10.0f));
        BoxEnemy* box = g.world().findComponents<BoxEnemy>().front();
        g.frames(2);
        const Rigidbody& rb = *box->gameObject().getComponent<Rigidbody>();
        // An impulse changes speed by force divided by mass, so the box's own mass decides how
        // fast the same throw goes.
        EXPECT_NEAR(rb.speed(), duck.ThrowForce / rb.mass, 0.5f); // and a step of gravity
    }
}

// Follows the body from a live, animated duck to loose bones and then to nothing. The times count
// from Die(): eight frames in it is in the air, after 3.5 s more it lies still, and 1.6 s later
// its 5 s are over.
TEST(MuscleDuck, KilledItFallsAsARagDollThatSettlesOnTheFloorAndIsGoneFiveSecondsLater) {
    Gym g({{0, 0, 6}});
    BonusMuscleDuck& duck = g.duck();
    g.frames(10);
    for (size_t i = 0; i < duck.BoneRigidBodies.size(); ++i) {
        EXPECT_TRUE(g.bone(i)->isKinematic);
        EXPECT_FALSE(g.bone(i)->detectCollisions) << "alive, its bones sit inside its capsule";
    }
    duck.DieDirection = {0, 0, 4};
    // The second call stands for two hits landing together; it must not add another kill, which
    // would also bring the muscle duck limit up too early.
    duck.Die();
    duck.Die(); // a second blow in the same step
    EXPECT_EQ(g.controller().KilledDucks, 1) << "counted once";
    // Control passes from the duck's own body to its bones. The main body stops moving and
    // colliding, so the bones do not push against the capsule they sit in, and the animator and
    // the walking are switched off so that they do not move the duck against the physics.
    EXPECT_TRUE(g.at("Duck")->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(g.at("Duck")->getComponent<Rigidbody>()->detectCollisions);
    EXPECT_FALSE(g.animator().enabled());
    EXPECT_FALSE(g.at("Duck")->getComponent<AICharacterControl>()->enabled());
    for (size_t i = 0; i < duck.BoneRigidBodies.size(); ++i) {
        EXPECT_FALSE(g.bone(i)->isKinematic);
        EXPECT_TRUE(g.bone(i)->useGravity);
    }
    g.frames(2);
    int joints = 0;
    // Looked at right after the change from animation to physics, when a joint set up in the wrong
    // pose would be torn at once.
    for (CharacterJoint* j : g.at("Duck")->getComponentsInChildren<CharacterJoint>()) {
        EXPECT_TRUE(j->holding()) << j->gameObject().name();
        ++joints;
    }
    EXPECT_EQ(joints, 10);
    g.frames(6);
    EXPECT_GT(g.bone(5)->transform().position().y, 1.6f) << "the blow throws it up";

    g.seconds(3.5);
    float highest = 0, fastest = 0;
    for (size_t i = 0; i < duck.BoneRigidBodies.size(); ++i) {
        highest = std::max(highest, g.bone(i)->transform().position().y);
        fastest = std::max(fastest, g.bone(i)->speed());
    }
    EXPECT_LT(highest, 0.9f) << "lying on the floor";
    EXPECT_LT(fastest, 0.3f) << "and still";
    // Still in one piece: every joint's two sides meet.
    for (CharacterJoint* j : g.at("Duck")->getComponentsInChildren<CharacterJoint>()) {
        // The anchor is compared with the connected body's origin, not with a matching point on
        // it, so the 0.9 leaves room for the length of a bone while still catching a limb that has
        // come off.
        const Vec3 here = j->transform().transformPoint(j->anchor);
        const Rigidbody* other = j->connectedBody.get();
        EXPECT_LT(distance(here, other->transform().position()), 0.9f) << j->gameObject().name();
    }
    EXPECT_EQ(g.world().findAllWithTag("MuscleDuckBonus").size(), 1u) << "it counts until it goes";
    // Brings the time since death to a little over 5.1 s. From here on the duck reference is no
    // longer valid, so the checks go through the world.
    g.seconds(1.6);
    EXPECT_EQ(g.at("Duck"), nullptr);
    EXPECT_TRUE(g.world().findAllWithTag("MuscleDuckBonus").empty());
}

// The slow motion needs both a blast and luck: chance 100 with a blast slows, chance 0 does not,
// and a death without a blast does not even at 100.
TEST(MuscleDuck, ABlastDeathMaySlowTheGameForAMomentAndNormalSpeedAlwaysComesBack) {
    struct Case {
        int chance;
        bool blast;
        bool slows;
    };
    for (const Case& c : {Case{100, true, true}, Case{0, true, false}, Case{100, false, false}}) {
        SCOPED_TRACE(std::to_string(c.chance) + (c.blast ? " blast" : " box"));
        Gym g({{0, 0, 6}});
        BonusMuscleDuck& duck = g.duck();
        duck.SlowMoChance = c.chance;
        Time& time = g.world().time();
        if (c.blast) {
            GameObject* blast = g.world().createObject("Blast");
            blast->setTag("ExplosionForEnemy");
            Collider* volume = blast->addComponent<Collider>();
            // Hands the blast to each component on the duck, as physics would on contact, so the
            // test needs no real explosion in reach.
            for (auto& comp : g.at("Duck")->components())
                comp->onTriggerEnter(*volume);
        } else {
            duck.Die();
        }
        EXPECT_TRUE(duck.dead());
        g.seconds(0.17);
        // Game time runs at a quarter, and the physics step shrinks with it, from 0.02 to 0.0025,
        // so movement stays smooth while slowed.
        EXPECT_FLOAT_EQ(time.timeScale, c.slows ? 0.25f : 1);
        EXPECT_FLOAT_EQ(time.fixedDeltaTime, c.slows ? 0.0025f : 0.02f);
        // 0.2 s of game time at a quarter speed is 0.8 s of real time. Even if the slowing began
        // as late as 0.17 s it would end at 0.97 s, before this check at 1.02 s.
        g.seconds(0.85); // 0.2 s of game time when slowed
        EXPECT_FLOAT_EQ(time.timeScale, 1);
        EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);
    }
}

// The time scale is shared by the whole game, while each dying duck may want to change it. These
// are the two cases where that could leave it wrong: overlapping deaths, and a scene left halfway.
TEST(MuscleDuck, TwoBlastDeathsInARowSlowOnceAndALeftSceneDoesNotStaySlow) {
    Gym g({{0, 0, 6}, {3, 0, 6}, {-3, 0, 6}});
    Time& time = g.world().time();
    // Kills the given duck by a blast that is certain to slow the game, by setting that duck's own
    // chance to 100 first.
    auto blastOn = [&](GameObject* duckObject) {
        BonusMuscleDuck* d = duckObject->getComponent<BonusMuscleDuck>();
        d->SlowMoChance = 100;
        GameObject* blast = g.world().createObject("Blast");
        blast->setTag("ExplosionForEnemy");
        Collider* volume = blast->addComponent<Collider>();
        d->onTriggerEnter(*volume);
    };
    blastOn(g.at("Duck"));
    g.seconds(0.1);
    blastOn(g.at("Duck1"));
    g.seconds(0.1);
    EXPECT_FLOAT_EQ(time.timeScale, 0.25f);
    // 0.5 s after the first blast. If the second duck had taken 0.25 for the normal speed and put
    // that back later, the game would stay slow; the check at 1 s rules that out.
    g.seconds(0.3); // the second one finds it slowed and leaves it
    EXPECT_FLOAT_EQ(time.timeScale, 0.25f);
    g.seconds(0.5);
    EXPECT_FLOAT_EQ(time.timeScale, 1) << "the first to end restores it for all";

    // Slowed when the scene goes: the next one runs at normal speed.
    blastOn(g.at("Duck2"));
    // Needs a third duck still alive, since the other two have died already. The load comes while
    // time is slowed, and the duck that would have restored it goes with the old scene, so the
    // reset has to come from elsewhere.
    g.seconds(0.2);
    ASSERT_FLOAT_EQ(time.timeScale, 0.25f);
    g.mustLoad(g.rt->scenes().indexOf("BonusLevel 2"));
    EXPECT_FLOAT_EQ(time.timeScale, 1);
    EXPECT_FLOAT_EQ(time.fixedDeltaTime, 0.02f);
}

// ---------------------------------------------------------------- the game's own arena

struct RealArena : Harness {
    // Loads the real arena through the build list. Its place there is pinned to 9, so moving the
    // scene shows up here.
    RealArena() : Harness(ContentFolder{}, defaultContentDir()) {
        int index = rt->scenes().indexOf("BonusLevel 2");
        EXPECT_EQ(index, 9);
        mustLoad(index);
        frames(1);
    }
    GameObject* at(const std::string& path) { return world().findPath(path); }
    bool shown(const std::string& path) {
        // A path that finds nothing counts as not shown, so objects that have been removed and
        // objects switched off read the same.
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    DuckControllerBonus& controller() { return *at("DuckController")->getComponent<DuckControllerBonus>(); }
    std::string text(const std::string& path) { return at(path)->getComponent<Text>()->text; }
    GameObject* player() { return world().findWithTag("Player"); }
};

// One whole run, played through input as far as it can be: walk in, wait for the ducks, punch a
// box back, then stand still until one hits. Each stage waits for what it needs instead of for a
// fixed time, because the ducks' distances and timers vary.
TEST(DuckArena, StepOntoTheRingPunchTheFirstBoxBackAndBeHitByTheNext) {
    RealArena a;
    EXPECT_EQ(a.store().getInt("BonusLevelSave2"), 1) << "reached: open in the menu";
    a.seconds(3);
    EXPECT_FALSE(a.shown("PlayerUI/InteractiveControls")) << "nothing to pick up here";
    EXPECT_TRUE(a.world().findAllWithTag("LittleDuckBonus").empty()) << "the arena waits for the player";
    EXPECT_EQ(a.text("ScoreUI/Score/Ducks"), "0");

    // Holds the stick forward long enough to walk into the start volume, then lets go, so the
    // player stays on the ring for the rest of the run.
    a.rt->input().setAxis("Vertical", 1);
    a.seconds(0.7);
    a.rt->input().clearAxis("Vertical");
    a.frames(2);
    EXPECT_FALSE(a.shown("DuckController/StartRing"));
    EXPECT_TRUE(a.shown("Music"));
    a.seconds(2);
    EXPECT_TRUE(a.shown("DuckController/PunchHint")) << "the hint, once the run is on";
    // Steps until the first little duck is out, up to 300 frames. The check sits in a lambda so
    // that a timeout fails the test here, before the later steps look for ducks that are not
    // there.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 300; ++i, a.frames(1))
            if (!a.world().findAllWithTag("LittleDuckBonus").empty()) return true;
        return false;
    }()) << "Vorgo's order sends the little ducks";
    // This run is about boxes: the opening pair are to be muscle ducks.
    for (LittleDuckBonus* l : a.world().findComponents<LittleDuckBonus>())
        l->BombDuckChance = 0;
    // The second duck of the pair comes a moment after the first, so the first loop cannot have
    // reached it; after these frames the setting is made again for both.
    a.frames(20);
    for (LittleDuckBonus* l : a.world().findComponents<LittleDuckBonus>())
        l->BombDuckChance = 0;

    // The first box thrown at the player: punched when it is about a metre and a half out.
    BoxEnemy* box = nullptr;
    // Looks after each frame, so the box is caught on the first frame it comes within 2.1 m of a
    // point 0.7 above the player's position. The tag leaves out boxes that are not flying at the
    // player.
    for (int i = 0; i < 1500 && !box; ++i) {
        a.frames(1);
        for (BoxEnemy* b : a.world().findComponents<BoxEnemy>())
            if (b->gameObject().compareTag("PlayerBullet") &&
                distance(b->transform().position(), a.player()->transform().position() + Vec3{0, 0.7f, 0}) < 2.1f)
                box = b;
    }
    ASSERT_NE(box, nullptr) << "a muscle duck throws at the player";
    // The punch has to meet the box and send it back into the duck: the 1.5 s cover the flight,
    // and the kill shows on both the controller and the score label.
    a.press("Q");
    a.seconds(1.5);
    EXPECT_EQ(a.controller().KilledDucks, 1);
    EXPECT_EQ(a.text("ScoreUI/Score/Ducks"), "1");
    EXPECT_FALSE(a.shown("DuckController/PunchHint")) << "gone after its 7 s";

    // The next box hits: the death camera, the record kept at once, the panel 3 s later.
    ASSERT_TRUE([&] {
        // No more input from here on, so sooner or later a box gets through; the limit is 3600
        // frames.
        for (int i = 0; i < 3600; ++i, a.frames(1))
            if (a.shown("FPSController/DieCam")) return true;
        return false;
    }());
    // One kill against an empty store is a new record, and it is saved at the moment of death,
    // before the lose panel, so leaving during the death camera does not lose it.
    EXPECT_EQ(a.store().getInt("KilledDuckRecord"), 1);
    EXPECT_FALSE(a.shown("FPSController/Arms"));
    EXPECT_FALSE(a.shown("LevelUI/LosePanel"));
    a.seconds(3.1);
    EXPECT_TRUE(a.shown("LevelUI/LosePanel"));
    EXPECT_TRUE(a.shown("ResultUI/Result"));
    EXPECT_EQ(a.text("ResultUI/Result/Count"), "1");
    EXPECT_EQ(a.text("ResultUI/Result/Best"), "1");
}

// The punch on a desktop, as the window plays it: Q, a click on the view once the mouse
// is captured (the click that captures it is not a punch), and the Punch button, whose
// key it shows.
TEST(DuckArena, OnADesktopQAClickOnTheCapturedViewAndThePunchButtonPunch) {
    // A runtime of its own, because the control scheme is part of the options handed over when the
    // Runtime is made. The cursor is told that capture is supported, as there is no window here to
    // say so.
    struct Desk {
        Desk() {
            RuntimeOptions opt;
            opt.contentDir = defaultContentDir();
            opt.settings.controls = ControlScheme::Desktop;
            rt = std::make_unique<Runtime>(std::move(opt));
            rt->input().cursor().setSupported(true);
            for (auto& e : rt->loadBuildList()) ADD_FAILURE() << e;
            for (auto& e : rt->loadScene(rt->scenes().indexOf("BonusLevel 2"))) ADD_FAILURE() << e;
            frames(30);
        }
        // The feed has to come between beginFrame and the runtime's frame, so that the events
        // belong to the frame that is about to run.
        void frame(const std::function<void(Input&)>& feed = {}) {
            rt->input().beginFrame();
            if (feed) feed(rt->input());
            rt->frame(Harness::kDt);
        }
        void frames(int n) {
            for (int i = 0; i < n; ++i) frame();
        }
        // Press and release go into separate frames, so the game gets to run once with the button
        // down.
        void click(Vec2 at) {
            frame([&](Input& in) { in.pointer({PointerEvent::Kind::Down, 0, at}); });
            frame([&](Input& in) { in.pointer({PointerEvent::Kind::Up, 0, at}); });
        }
        // Whether the arms went into their punch within a few frames.
        bool punched() {
            Animator* arms = rt->world().findPath("FPSController/Arms")->getComponent<Animator>();
            // The arms take a few frames to reach the state, so this looks up to four times and
            // steps the game in between. Asking therefore moves time on, also when the answer is
            // no.
            for (int i = 0; i < 4; ++i, frame())
                if (arms->isInState("Punch")) return true;
            return false;
        }
        std::unique_ptr<Runtime> rt;
    };
    // A spot on the view away from the Punch button, so the click goes to the game and not to the
    // button.
    const Vec2 openView{200, 400};
    {
        // Each of the three ways gets a fresh Desk, so neither a captured cursor nor a punch still
        // playing carries over from the one before.
        Desk d;
        d.frame([](Input& in) { in.keyDown("Q"); });
        d.frame([](Input& in) { in.keyUp("Q"); });
        EXPECT_TRUE(d.punched()) << "Q";
    }
    {
        Desk d;
        d.click(openView);
        EXPECT_FALSE(d.punched()) << "the click that captures the mouse";
        // Lets the game run on before the second click, then makes sure the capture really took;
        // without it the second click would be just another capturing one.
        d.frames(40);
        ASSERT_TRUE(d.rt->input().cursor().captured());
        d.click(openView);
        EXPECT_TRUE(d.punched()) << "a click on the captured view";
    }
    {
        Desk d;
        // Aims at the middle of the button as it is laid out on screen, so the test still hits it
        // if the layout moves.
        auto r = d.rt->world().findPath("PunchUI/Punch")->getComponent<RectTransform>()->screenRect();
        d.click({r.x + r.width / 2, r.y + r.height / 2});
        EXPECT_TRUE(d.punched()) << "the Punch button";
        EXPECT_FALSE(d.rt->input().cursor().captured()) << "a click on the button takes no capture";
    }
}

TEST(DuckArena, ItsTextsHaveEightVersionsThatFit) {
    RealArena a;
    // The count guards against a check that passes because it found no texts to look at.
    EXPECT_GE(expectTextsInEightVersionsThatFit(a.world(), ownText), 6);
}

} // namespace
} // namespace vorgo::testing
