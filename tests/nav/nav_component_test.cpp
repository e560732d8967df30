// NavMeshAgent and NavSystem in a running world: scenes loaded from JSON through the
// runtime, agents moved by the frame loop.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_static_box.h"
#include "engine/nav/nav_system.h"

namespace vorgo {
namespace {

using Json = nlohmann::json;
constexpr float kDt = 1.0f / 60.0f;

// The position is the centre and the size is the full extent: the floor at y = -0.1 with height
// 0.2 has its top at 0. Json::array is spelled out so that the list with a single component stays
// a list.
Json box(const std::string& name, Vec3 at, Vec3 size) {
    return {{"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components", Json::array({{{"type", "NavStaticBox"}, {"size", {size.x, size.y, size.z}}}})}};
}

// A 20 m floor (top at y = 0) with a 3 m wall across x = 0 from z = -6 to 6.
Json level() {
    return Json::array({box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}), box("Wall", {0, 1.5f, 0}, {0.5f, 3, 12})});
}

// Entries in fields are merged over the component's JSON, so a test names just the values it wants
// to differ from the defaults.
Json agentObject(const std::string& name, Vec3 at, Json fields = Json::object(), bool active = true) {
    Json c = {{"type", "NavMeshAgent"}};
    c.update(fields);
    return {{"name", name}, {"active", active}, {"position", {at.x, at.y, at.z}}, {"components", Json::array({c})}};
}

Json scene(Json objects, Json settings = Json::object()) {
    Json all = level();
    for (auto& o : objects) all.push_back(o);
    return {{"settings", settings}, {"objects", all}};
}

class NavSceneTest : public ::testing::Test {
protected:
    // A failing ASSERT leaves this helper, not the test that called it. The message is built on
    // failure alone, so front() is not called on an empty list.
    void load(const Json& s) {
        auto errors = rt.loadSceneJson(s, "Test");
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    // The second argument makes find reach inactive objects as well. Fetch the reference again
    // after each load, since the new scene brings its own objects.
    NavMeshAgent& agent(const std::string& name) {
        GameObject* o = rt.world().find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o->getComponent<NavMeshAgent>();
    }
    Vec3 pos(const std::string& name) { return rt.world().find(name, true)->transform().position(); }
    // The division is cut to a whole number. 1/60 is rounded up slightly as a float, so run(1)
    // gives 59 frames and not 60; the limits in the tests leave room for a missing frame.
    void run(float seconds) { rt.frames(int(seconds / kDt), kDt); }
    // Counts over the whole log, not just the last load, so a test that repeats a scene has to
    // clear the log between rounds.
    int diagsMentioning(const std::string& text) {
        int n = 0;
        for (auto& d : rt.world().log().diagnostics()) n += d.find(text) != std::string::npos;
        return n;
    }

    // One runtime serves the whole test. Its bake cache and log therefore live on when a test
    // loads a second scene.
    Runtime rt{RuntimeOptions{}};
};

TEST_F(NavSceneTest, WalksAroundTheWallAndArrivesWithinStoppingDistance) {
    struct Case { const char* name; float stopping; };
    for (Case c : {Case{"to the spot", 0.0f}, Case{"stops short", 1.5f}}) {
        SCOPED_TRACE(c.name);
        load(scene(Json::array({agentObject("Duck", {-5, 0, 0}, {{"stoppingDistance", c.stopping}})})));
        ASSERT_TRUE(rt.nav().mesh());
        NavMeshAgent& a = agent("Duck");
        const Vec3 goal{5, 0, 0};
        ASSERT_TRUE(a.setDestination(goal));
        EXPECT_TRUE(std::isinf(a.remainingDistance()));  // asked, not yet planned
        rt.frames(1, kDt);
        const float planned = a.remainingDistance();
        // Measured from the agent's position after the frame, because that frame both plans the
        // path and may already move the agent.
        const float truth = *rt.nav().query().pathLength(a.nextPosition(), goal);
        EXPECT_NEAR(planned, truth, 0.05f * truth);
        // The straight line is 10 m. Hugging the wall's end at z = 6 takes about 2 * 7.65 + 0.5 =
        // 15.8 m, and the agent radius pushes the path out further, so a correct plan is above 16.
        EXPECT_GT(planned, 16.0f);  // round the end of the wall, not through it

        float crossingZ = 0, last = planned;
        bool shrinking = true;
        // The limit of 20 simulated seconds ends the loop for an agent that is stuck; the checks
        // below then fail instead of the test hanging.
        for (int i = 0; i < int(20 / kDt) && a.remainingDistance() > c.stopping; ++i) {
            rt.frames(1, kDt);
            // Samples the z reached close to the wall's plane and keeps the largest, which the
            // last check compares with the wall's end.
            if (std::abs(pos("Duck").x) < 0.3f) crossingZ = std::max(crossingZ, std::abs(pos("Duck").z));
            if (a.remainingDistance() > last + 0.02f) shrinking = false;
            last = a.remainingDistance();
            // The object is where the agent is: the system moves it.
            ASSERT_LT(distance(pos("Duck"), a.nextPosition()), 1e-3f);
        }
        EXPECT_TRUE(shrinking);
        // For a stopping distance of 0 the bound would be 0 itself, so 0.05 takes its place as the
        // tolerance for arriving.
        EXPECT_LE(a.remainingDistance(), std::max(c.stopping, 0.05f));
        run(2);  // braking
        EXPECT_EQ(a.desiredVelocity(), Vec3{});
        EXPECT_LT(a.velocity().length(), 0.05f);
        const float gap = distance(pos("Duck"), goal);
        EXPECT_LE(gap, c.stopping + 0.1f);
        if (c.stopping > 0) {
            // With 1.5 the final gap must lie between 1.1 and 1.6: braking may carry the agent a
            // little past the stopping point, but not on to the goal.
            EXPECT_GT(gap, c.stopping - 0.4f);  // it did not walk on to the goal
        }
        EXPECT_GT(crossingZ, 6.0f);  // it passed x = 0 beyond the wall's end
    }
}

TEST_F(NavSceneTest, DesiredVelocityPointsAlongThePathAtTheAgentsSpeed) {
    load(scene(Json::array({agentObject("Duck", {-5, 0, 8}, {{"speed", 2.0}})})));
    NavMeshAgent& a = agent("Duck");
    a.setDestination({5, 0, 8});  // straight along z = 8, past the wall's end
    run(2);
    const Vec3 v = a.desiredVelocity();
    EXPECT_NEAR(v.length(), 2.0f, 0.1f);
    EXPECT_GT(v.x, 1.9f);
    a.speed = 4;  // a field change is picked up on the next step
    // About 2 s at speed 2 and 1 s at speed 4 cover at most 8 of the 10 m, so the agent is still
    // walking at full speed when this is read, not slowing for the goal.
    run(1);
    EXPECT_NEAR(a.desiredVelocity().length(), 4.0f, 0.2f);
}

TEST_F(NavSceneTest, OffMeshDestinationGoesToTheNearestPoint) {
    // The expected 9.4 is 10 - 0.6, and 0.85 is half the wall's 0.5 m thickness plus 0.6. The
    // tolerance of 0.35 is just over one 0.3 m cell, as the bake's border follows the cells.
    struct Case { const char* name; Vec3 target; Vec3 expect; };
    // The floor ends at 10; the bake keeps the agent radius (0.6) from the edge.
    const Case cases[] = {
        {"beyond the edge", {14, 0, 3}, {9.4f, 0, 3}},
        {"far below", {5, -6, 3}, {5, 0, 3}},
        {"inside the wall, east of its middle", {0.2f, 1, 2}, {0.85f, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is on the east side, like the three expected points, so no case needs the long
        // way round the wall within its 8 seconds.
        load(scene(Json::array({agentObject("Duck", {5, 0, -3})})));
        NavMeshAgent& a = agent("Duck");
        ASSERT_TRUE(a.setDestination(c.target));
        EXPECT_LT(std::abs(a.destination().x - c.expect.x), 0.35f);
        EXPECT_NEAR(a.destination().z, c.expect.z, 0.35f);
        run(8);
        const Vec3 p = pos("Duck");
        EXPECT_LT(std::abs(p.x - c.expect.x) + std::abs(p.z - c.expect.z), 0.5f);
        EXPECT_NEAR(p.y, 0, 0.2f);
    }
}

TEST_F(NavSceneTest, UnplaceableAgentIsReportedOnceAndStaysPut) {
    struct Case { const char* name; Vec3 at; };
    for (Case c : {Case{"high above", {3, 8, 3}}, Case{"beside the level", {30, 0, 3}}}) {
        SCOPED_TRACE(c.name);
        load(scene(Json::array({agentObject("Lost", c.at)})));
        NavMeshAgent& a = agent("Lost");
        EXPECT_FALSE(a.setDestination({-5, 0, 0}));
        run(1);
        a.setEnabled(false);  // re-enabling tries again, and still fails
        a.setEnabled(true);
        // Loading, asking for a destination, enabling again and warping all fail for the same
        // reason, yet the log may hold one message for them together.
        EXPECT_FALSE(a.warp(c.at));
        run(1);
        EXPECT_EQ(diagsMentioning("NavMeshAgent on 'Lost'"), 1);
        EXPECT_FALSE(a.isOnNavMesh());
        EXPECT_EQ(a.desiredVelocity(), Vec3{});
        EXPECT_TRUE(std::isinf(a.remainingDistance()));
        // Compared exactly: the system must not write to the transform of an agent it could not
        // place.
        EXPECT_EQ(pos("Lost"), c.at);
        // Both cases use the same object name and the same log, so without this the second case
        // would count the first one's message.
        rt.world().log().clear();
    }
}

TEST_F(NavSceneTest, StrandedAgentTakesItsWayOnceMovedOntoTheMesh) {
    load(scene(Json::array({agentObject("Lost", {3, 8, 3})})));
    NavMeshAgent& a = agent("Lost");
    // No mesh lies under the agent yet, but the request is remembered. It is not repeated after
    // the move, and still the agent arrives.
    a.setDestination({-5, 0, 0});
    run(0.5f);
    rt.world().find("Lost")->transform().setPosition({5, 0, 3});  // a spawner puts it down
    run(10);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(distance(pos("Lost"), {-5, 0, 0}), 0.3f);
    EXPECT_EQ(diagsMentioning("NavMeshAgent on 'Lost'"), 1);
}

TEST_F(NavSceneTest, SceneWithoutGeometryLeavesAgentsInert) {
    // Built by hand because scene() would add the floor and the wall, and this test needs a scene
    // with no boxes to bake.
    Json s = {{"objects", Json::array({agentObject("Duck", {0, 0, 0})})}};
    load(s);
    EXPECT_FALSE(rt.nav().mesh());
    run(1);
    EXPECT_EQ(diagsMentioning("no navigation mesh"), 1);
    EXPECT_EQ(pos("Duck"), Vec3{});
}

TEST_F(NavSceneTest, RotationFollowsTheWalkOnlyWhenAsked) {
    // The two walk on opposite sides, at z = 8 and z = -8, both beyond the wall's ends, so each
    // has a straight way along x and they do not meet.
    load(scene(Json::array({agentObject("Turning", {-5, 0, 8}), agentObject("Fixed", {-5, 0, -8}, {{"updateRotation", false}})})));
    // Both face -z and walk towards +x.
    for (const char* n : {"Turning", "Fixed"}) rt.world().find(n)->transform().setEulerAngles({0, 180, 0});
    agent("Turning").setDestination({5, 0, 8});
    agent("Fixed").setDestination({5, 0, -8});
    run(3);
    EXPECT_GT(pos("Fixed").x, -1);  // it walked
    EXPECT_NEAR(rt.world().find("Fixed")->transform().eulerAngles().y, 180, 0.01f);
    const Vec3 f = rt.world().find("Turning")->transform().forward();
    // A forward x above 0.99 means the object faces within about 8 degrees of +x.
    EXPECT_GT(f.x, 0.99f);
}

TEST_F(NavSceneTest, DisabledAgentStopsWhereItIs) {
    load(scene(Json::array({agentObject("Duck", {-5, 0, 8})})));
    NavMeshAgent& a = agent("Duck");
    a.setDestination({5, 0, 8});
    run(1);
    a.setEnabled(false);
    const Vec3 held = pos("Duck");
    // Shows that it had walked at least half a metre, so that standing still afterwards means
    // something.
    EXPECT_GT(held.x, -4.5f);
    run(2);
    EXPECT_EQ(pos("Duck"), held);
    EXPECT_EQ(a.desiredVelocity(), Vec3{});
    // Disabling drops the path, unlike isStopped, which brakes and keeps it.
    EXPECT_FALSE(a.hasPath());
    // Enabled again it starts from there, with no destination until one is set.
    a.setEnabled(true);
    run(1);
    EXPECT_LT(distance(pos("Duck"), held), 0.05f);
    a.setDestination({5, 0, 8});
    run(1);
    EXPECT_GT(pos("Duck").x, held.x + 0.5f);
}

TEST_F(NavSceneTest, StoppedAgentBrakesAndKeepsItsPath) {
    load(scene(Json::array({agentObject("Duck", {-5, 0, 8})})));
    NavMeshAgent& a = agent("Duck");
    a.setDestination({5, 0, 8});
    run(1);
    a.isStopped = true;
    // This second is for braking. The position is read after it, so the next second measures drift
    // alone.
    run(1);
    const Vec3 held = pos("Duck");
    run(1);
    EXPECT_LT(distance(pos("Duck"), held), 0.01f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    // No new destination is set: clearing the flag is enough to carry on along the kept path.
    run(4);
    EXPECT_LT(distance(pos("Duck"), {5, 0, 8}), 0.1f);
}

TEST_F(NavSceneTest, MovingTheObjectMovesTheAgent) {
    load(scene(Json::array({agentObject("Duck", {-5, 0, 8})})));
    NavMeshAgent& a = agent("Duck");
    a.setDestination({5, 0, 8});
    run(0.5f);
    rt.world().find("Duck")->transform().setPosition({6, 0, -8});  // teleported by a script
    // The system has to notice that the transform no longer matches the agent and take over the
    // new place. Writing the agent's old position back would undo the script's move.
    rt.frames(1, kDt);
    EXPECT_LT(distance(a.nextPosition(), {6, 0, -8}), 0.2f);
    run(10);
    EXPECT_LT(distance(pos("Duck"), {5, 0, 8}), 0.1f);  // and it still goes where it was sent
}

TEST_F(NavSceneTest, RebakeAfterAChangeKeepsAgentsGoing) {
    Json crate = box("Crate", {5, 1, -5}, {3, 2, 3});
    // Inactive while loading, so the first bake leaves the crate out and its spot is still open
    // floor.
    crate["active"] = false;
    load(scene(Json::array({agentObject("Duck", {-5, 0, 8}), crate}), {{"navigation", {{"agentRadius", 0.4}}}}));
    NavMeshAgent& a = agent("Duck");
    a.setDestination({5, 0, 8});
    run(1);
    const auto before = rt.nav().mesh();
    ASSERT_TRUE(rt.nav().query().isOnMesh({5, 0, -5}));
    rt.world().find("Crate", true)->setActive(true);
    // Called without settings, bake() uses those of the loaded scene, here a radius of 0.4.
    ASSERT_TRUE(rt.nav().bake());
    EXPECT_NE(rt.nav().mesh(), before);
    EXPECT_EQ(rt.nav().settings().agentRadius, 0.4f);  // the scene's settings still hold
    // The point lies on the floor inside the crate, which covers x from 3.5 to 6.5 and z from -6.5
    // to -3.5. The crate's top, 2 m higher, must not be taken for it.
    EXPECT_FALSE(rt.nav().query().isOnMesh({5, 0, -5}));
    run(5);
    EXPECT_LT(distance(pos("Duck"), {5, 0, 8}), 0.1f);
}

// A brain's frame step: send the agent to the target every frame, walk while farther
// than the stopping distance.
class Chaser : public Component {
public:
    // Both pointers are set by the test after addComponent and are not checked, so they must be
    // filled in before the first frame runs.
    NavMeshAgent* agent = nullptr;
    GameObject* target = nullptr;
    Vec3 move{};
    void onFrame() override {
        agent->setDestination(target->transform().position());
        // A destination that is not planned yet reads as an infinite distance, which counts as
        // farther away, so move takes the desired velocity. The value is just recorded; the nav
        // system does the moving.
        move = agent->remainingDistance() > agent->stoppingDistance ? agent->desiredVelocity() : Vec3{};
    }
};

TEST_F(NavSceneTest, ChasesATargetMovedEveryFrame) {
    Json target = {{"name", "Player"}, {"position", {6, 0, 6}}};
    load(scene(Json::array({agentObject("Duck", {-6, 0, -6}, {{"speed", 5}, {"stoppingDistance", 1}}), target})));
    GameObject* player = rt.world().find("Player");
    auto* brain = rt.world().find("Duck")->addComponent<Chaser>();
    brain->agent = &agent("Duck");
    brain->target = player;
    // The player walks slowly round the far end of the wall; the duck must go round it too.
    for (int i = 0; i < int(8 / kDt); ++i) {
        const float t = float(i) * kDt;
        // Over 8 s the angle goes from 0 to 2.4, so x runs from 6 to about -4.4 while z stays at
        // 7.5 or more, clear of the wall. At 1.8 m/s at most, the player is far slower than the
        // duck's 5.
        player->transform().setPosition({6 * std::cos(t * 0.3f), 0, 7.5f + std::sin(t * 0.3f)});
        rt.frames(1, kDt);
    }
    const float gap = distance(pos("Duck"), player->transform().position());
    EXPECT_LT(gap, 1.6f);
    EXPECT_GT(gap, 0.6f);  // it keeps its stopping distance rather than running into him
    EXPECT_LT(brain->move.length(), 5.01f);
}

TEST_F(NavSceneTest, InactiveAgentJoinsWhenActivated) {
    load(scene(Json::array({agentObject("Later", {-5, 0, 8}, Json::object(), false)})));
    GameObject* o = rt.world().find("Later", true);
    // Moved while inactive, so on activation the agent has to be placed where the object is now,
    // not where the scene file put it.
    o->transform().setPosition({5, 0, -8});
    o->setActive(true);
    NavMeshAgent& a = agent("Later");
    // Must work at once, before any frame has run since the activation.
    ASSERT_TRUE(a.setDestination({-5, 0, -8}));
    run(5);
    EXPECT_LT(distance(pos("Later"), {-5, 0, -8}), 0.1f);
}

TEST_F(NavSceneTest, FieldsAndOperationsByName) {
    Json target = {{"name", "Target"}, {"position", {5, 0, 8}}};
    load(scene(Json::array({agentObject("Duck", {-5, 0, 8}, {{"speed", 1.5}, {"stoppingDistance", 0.5}}), target})));
    NavMeshAgent& a = agent("Duck");
    EXPECT_EQ(a.speed, 1.5f);
    EXPECT_EQ(getField(a, "stoppingDistance"), Json(0.5));
    // The calls by name need a context for looking up objects and templates. The values passed
    // here hold no references, so this one can answer null.
    struct NoRefs : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } none;
    // The result is an error if there is one, so false means the call went through.
    EXPECT_FALSE(callOp(a, "ResetPath", Json(), none));
    a.setDestinationTo(rt.world().find("Target"));
    // One frame is needed to plan. Before it the distance would be infinite; after it, it is the
    // 10 m along z = 8 less the first small step.
    rt.frames(1, kDt);
    EXPECT_NEAR(getField(a, "remainingDistance")->get<float>(), 10, 0.3f);
    EXPECT_TRUE(getField(a, "hasPath")->get<bool>());
    EXPECT_TRUE(setField(a, "remainingDistance", Json(1), none));  // read-only: an error
}

TEST_F(NavSceneTest, SceneSettingsShapeTheBake) {
    // A 1.2 m gap in a wall across the floor: open for a thin agent, closed for the
    // default 0.6 m radius.
    auto gapScene = [](Json settings) {
        // Each wall part is 9.4 long and centred 5.3 from the middle, so it reaches from 0.6 to 10
        // and leaves the gap between -0.6 and 0.6. A radius of 0.6 on both sides uses up all of
        // it, while 0.3 leaves a strip 0.6 m wide.
        Json objects = Json::array({box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20}), box("North", {0, 1.5f, 5.3f}, {0.5f, 3, 9.4f}),
                                    box("South", {0, 1.5f, -5.3f}, {0.5f, 3, 9.4f}), agentObject("Duck", {-5, 0, 0})});
        return Json{{"settings", settings}, {"objects", objects}};
    };
    struct Case { const char* name; Json settings; bool through; };
    const Case cases[] = {
        {"default radius", Json::object(), false},
        {"thin agent", {{"navigation", {{"agentRadius", 0.3}}}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(gapScene(c.settings));
        NavMeshAgent& a = agent("Duck");
        a.setDestination({5, 0, 0});
        run(6);
        EXPECT_EQ(distance(pos("Duck"), {5, 0, 0}) < 0.2f, c.through);
        EXPECT_EQ(a.pathPartial(), !c.through);
        if (!c.through) {
            // It waits at the closed gap, the reachable point nearest to the goal.
            EXPECT_NEAR(pos("Duck").x, -0.85f, 0.35f);
            EXPECT_NEAR(pos("Duck").z, 0, 0.6f);
        }
    }
    // One value has the wrong type and one key is unknown. Neither is a load error: both go to the
    // log under their full names, and a mesh is still baked.
    load(gapScene({{"navigation", {{"agentRadius", "wide"}, {"cellSise", 0.2}}}}));
    EXPECT_EQ(diagsMentioning("navigation.agentRadius: expected a number"), 1);
    EXPECT_EQ(diagsMentioning("navigation.cellSise: not a bake setting"), 1);
    EXPECT_TRUE(rt.nav().mesh());
}

TEST_F(NavSceneTest, ReloadingTheSceneTakesTheBakeFromTheCache) {
    const Json s = scene(Json::array({agentObject("Duck", {-5, 0, 8})}));
    load(s);
    EXPECT_FALSE(rt.nav().lastBakeFromCache());
    const auto first = rt.nav().mesh();
    load(s);
    EXPECT_TRUE(rt.nav().lastBakeFromCache());
    // The cache hands back the very same mesh, so comparing the pointers is enough.
    EXPECT_EQ(rt.nav().mesh(), first);
    // The new scene's agent is on the mesh and walks.
    agent("Duck").setDestination({5, 0, 8});
    run(1);
    EXPECT_GT(pos("Duck").x, -4);
}

TEST(NavSystemSources, StaticBoxesComeInWorldSpace) {
    struct Case {
        const char* name;
        Vec3 parentAt, at, euler, scale, center, size;
        Vec3 lo, hi;  // expected bounds of the box's corners
    };
    // Centre and size are in the object's own space, before scale, turn and parent. In the second
    // row x spans 0.5 to 1.5, doubled to 1 to 3. The quarter turn swaps the 4 by 1 footprint to 1
    // by 4, and the parent's 10 plus the child's 1 puts the last box at 11.
    const Case cases[] = {
        {"plain", {}, {1, 2, 3}, {}, {1, 1, 1}, {}, {2, 4, 6}, {0, 0, 0}, {2, 4, 6}},
        {"scaled, off centre", {}, {0, 0, 0}, {}, {2, 1, 1}, {1, 0, 0}, {1, 2, 2}, {1, -1, -1}, {3, 1, 1}},
        {"turned a quarter", {}, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {}, {4, 2, 1}, {-0.5f, -1, -2}, {0.5f, 1, 2}},
        {"under a parent", {10, 0, 0}, {1, 0, 0}, {}, {1, 1, 1}, {}, {2, 2, 2}, {10, -1, -1}, {12, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* parent = world.createObject("Parent");
        parent->transform().setPosition(c.parentAt);
        GameObject* o = world.createObject("Box", parent);
        o->transform().setLocalPosition(c.at);
        o->transform().setLocalEulerAngles(c.euler);
        o->transform().setLocalScale(c.scale);
        auto* b = addRegistered<NavStaticBox>(*o);
        b->center = c.center;
        b->size = c.size;
        NavGeometry g = collectNavStaticBoxes(world);
        // Six faces of two triangles each.
        ASSERT_EQ(g.triangleCount(), 12u);
        Vec3 lo = g.vertices[0], hi = g.vertices[0];
        for (Vec3 v : g.vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        EXPECT_LT(distance(lo, c.lo), 1e-4f);
        EXPECT_LT(distance(hi, c.hi), 1e-4f);
        // Inactive objects and disabled boxes are not level geometry.
        b->setEnabled(false);
        EXPECT_TRUE(collectNavStaticBoxes(world).empty());
        b->setEnabled(true);
        // The box was enabled again just before, so an empty result now comes from the inactive
        // parent alone.
        parent->setActive(false);
        EXPECT_TRUE(collectNavStaticBoxes(world).empty());
    }
}

TEST(NavSystemSources, GeometryFromAPluggedSource) {
    World world;
    NavSystem nav(world);
    // Removes the sources the system starts with, so the mesh can come from nothing but the floor
    // added below.
    nav.clearSources();
    nav.addSource([](World&) {
        NavGeometry g;
        g.addFloor(-10, -10, 10, 10);
        return g;
    });
    GameObject* duck = world.createObject("Duck");
    auto* a = addRegistered<NavMeshAgent>(*duck);
    duck->transform().setPosition({-5, 0, 0});
    // No scene load in a bare world: the first agent that needs the mesh bakes it.
    ASSERT_TRUE(a->setDestination({5, 0, 0}));
    ASSERT_TRUE(nav.mesh());
    for (int i = 0; i < 600; ++i) world.step(kDt);
    EXPECT_LT(distance(duck->transform().position(), {5, 0, 0}), 0.1f);
}

TEST(NavSystemSources, AgentsOutliveTheirSystemSafely) {
    World world;
    GameObject* duck = world.createObject("Duck");
    NavMeshAgent* a = nullptr;
    {
        NavSystem nav(world);
        a = addRegistered<NavMeshAgent>(*duck);
        // The world has no level, so the agent cannot be placed and reports it here, while the
        // system still exists. That is the one message counted at the end.
        world.step(kDt);
    }
    // The system is gone and the agent is not, so the call has to fail cleanly instead of reaching
    // for the old system.
    EXPECT_FALSE(a->setDestination({1, 0, 0}));
    world.step(kDt);
    a->setEnabled(false);
    a->setEnabled(true);  // no system now; still unplaced, which was said already
    int said = 0;
    for (auto& d : world.log().diagnostics()) said += d.find("NavMeshAgent on 'Duck'") != std::string::npos;
    EXPECT_EQ(said, 1);
}

} // namespace
} // namespace vorgo
