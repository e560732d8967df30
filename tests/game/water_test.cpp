// Water: buoyancy at the floaters, the river's current, drag in and out of the water,
// splashes, and the underwater fog of the player's camera.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/world/SwimmingObject.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json at(Vec3 p) { return {p.x, p.y, p.z}; }

// A river volume whose surface is at y = `surface`, reaching 3 above it and 3 below.
Json river(float surface, float power, float heading = 0) {
    // The box is centred on the object, so it reaches 20 each way in x and z, and a raft leaves it
    // past x = 20. The heading is a turn about y in degrees: 0 faces +z and 90 faces +x, which is
    // the way the current runs. A power of 0 gives still water, so only the floaters act on the
    // raft.
    return object("River", {{"tag", "River"},
                            {"position", {0, surface, 0}},
                            {"rotation", {0, heading, 0}},
                            {"components",
                             {with("BoxCollider", {{"isTrigger", true}, {"size", {40, 6, 40}}}),
                              with("River", {{"RiverPower", power}})}}});
}

// A 1 m box with floaters at the given local points.
Json raft(Vec3 pos, std::vector<Vec3> points, Json body, Json swim = Json::object()) {
    Json children = Json::array(), refs = Json::array();
    for (size_t i = 0; i < points.size(); ++i) {
        std::string name = "F" + std::to_string(i);
        children.push_back(object(name, {{"position", at(points[i])}}));
        // Floaters are referred to by path from the root, so the object must keep the name Raft.
        refs.push_back("Raft/" + name);
    }
    Json rb = with("Rigidbody", body);
    Json sw = with("SwimmingObject", {{"floaters", refs}});
    // Copied last, so a test's value replaces whatever was set before it; settings left out keep
    // the component's own defaults.
    for (auto& [k, v] : swim.items()) sw[k] = v;
    return object("Raft", {{"position", at(pos)}, {"components", {with("BoxCollider"), rb, sw}}, {"children", children}});
}

struct Pool {
    explicit Pool(Json objects) : h({{"S", scene(std::move(objects))}}) {
        // Written before the scene loads, so that components naming splash.json have a prefab to
        // spawn.
        h.content.write("splash.json", object("Splash").dump());
        h.mustLoad(0);
    }
    GameObject* find(const std::string& path) { return h.world().findPath(path); }
    // The result of find is used unchecked, here and in swim(), so call these only on scenes that
    // hold a Raft.
    Rigidbody* body() { return find("Raft")->getComponent<Rigidbody>(); }
    SwimmingObject* swim() { return find("Raft")->getComponent<SwimmingObject>(); }
    // Matches the start of the name, so an instance whose name carries a suffix still counts. Only
    // root objects are looked at; a match parented to something else would be missed.
    int count(const std::string& name) {
        int n = 0;
        for (GameObject* o : h.world().roots()) n += o->name().starts_with(name);
        return n;
    }
    Harness h;
};

TEST(SwimmingObject, EachFloaterUnderTheSurfacePushesUpByItsDepthAtItsOwnPosition) {
    // Two of four floaters 0.1 under a surface at 0: 1.5 up at each. Heavy and without
    // drag, so the push shows as a steady gain in speed while the raft hardly moves.
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        float spin; // sign of the turn about z
    } cases[] = {
        {"balanced", {{-0.5f, -0.1f, 0}, {0.5f, -0.1f, 0}, {0, 0.1f, 0.5f}, {0, 0.1f, -0.5f}}, 0},
        {"both on +x", {{0.5f, -0.1f, 0.3f}, {0.5f, -0.1f, -0.3f}, {-0.5f, 0.1f, 0}, {0, 0.1f, 0}}, 1},
    };
    const float mass = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gravity and both water drags are off, which leaves the floaters' push as the only thing
        // that changes the speed.
        Pool p(Json::array({river(0, 0), raft({0, 0, 0}, c.points, {{"mass", mass}, {"useGravity", false}},
                                              {{"underWaterDrag", 0}, {"underWaterAngularDrag", 0}})}));
        p.h.frames(6);
        ASSERT_TRUE(p.swim()->inWater);
        EXPECT_TRUE(p.swim()->underWater);
        EXPECT_EQ(p.swim()->floatersUnderWater, 2);
        const double from = p.h.world().time().time;
        const float v0 = p.body()->velocity.y;
        p.h.seconds(1);
        // Divides by the world's own elapsed time, so the result doesn't depend on seconds(1)
        // stepping exactly one second.
        const double t = p.h.world().time().time - from;
        // A force of 3 on mass 1000 gains 0.003 per second. In that second the raft rises about
        // 0.0015, which takes roughly 1.5% off the depth of 0.1, well within the 10% allowed.
        EXPECT_NEAR((p.body()->velocity.y - v0) / t, 3 / mass, 0.1 * 3 / mass);
        const float wz = p.body()->angularVelocity.z;
        if (c.spin == 0) EXPECT_NEAR(wz, 0, 1e-5f);
        else EXPECT_GT(wz * c.spin, 1e-4f);
    }
}

TEST(SwimmingObject, SettlesWhereItsFloatersCarryItsWeightAndGetsWaterDrag) {
    // Mass 1 on four floaters of power 15: 9.81 / 60 under the surface.
    Pool p(Json::array({river(1, 0), raft({0, 1.5f, 0}, {{-0.4f, -0.5f, -0.4f}, {0.4f, -0.5f, -0.4f}, {-0.4f, -0.5f, 0.4f}, {0.4f, -0.5f, 0.4f}},
                                          {{"mass", 1}})}));
    p.h.seconds(6);
    EXPECT_NEAR(p.find("Raft/F0")->transform().position().y, 1 - 9.81f / 60, 0.02f);
    // The raft sets no drag of its own, so 3 and 1 are the component's defaults for water.
    EXPECT_FLOAT_EQ(p.body()->drag, 3);
    EXPECT_FLOAT_EQ(p.body()->angularDrag, 1);
}

TEST(SwimmingObject, PushedAboveTheSurfaceInsideTheRiverItHasAirDragAtOnceAndFallsBack) {
    Pool p(Json::array({river(0, 0), raft({0, 0, 0}, {{0, -0.5f, 0}}, {{"mass", 1}})}));
    p.h.seconds(3);
    ASSERT_TRUE(p.swim()->underWater);
    // At y = 2 the floater is at 1.5, above the surface, while the whole box is still below the
    // volume's top at 3. That separates inWater, being in the volume, from underWater, having a
    // floater under the surface.
    p.find("Raft")->transform().setPosition({0, 2, 0});
    // Clears any speed left from bobbing, so that three frames later the raft is still close to y
    // = 2.
    p.body()->velocity = {};
    p.h.frames(3);
    EXPECT_TRUE(p.swim()->inWater);
    EXPECT_FALSE(p.swim()->underWater);
    EXPECT_FLOAT_EQ(p.body()->drag, 0);
    EXPECT_FLOAT_EQ(p.body()->angularDrag, 0.05f);
    p.h.seconds(3);
    EXPECT_LT(p.find("Raft")->transform().position().y, 0.6f);
    EXPECT_TRUE(p.swim()->underWater);
}

TEST(SwimmingObject, TheCurrentCarriesItAlongTheRiversFacingAndLeavingTheRiverGivesAirDrag) {
    // The river faces +x; past x = 20 the raft is out of it.
    Pool p(Json::array({river(0, 4, 90), raft({10, 0, 0}, {{0, -0.5f, 0}}, {{"mass", 1}})}));
    p.h.seconds(2);
    Vec3 pos = p.find("Raft")->transform().position();
    EXPECT_GT(pos.x, 11);
    EXPECT_NEAR(pos.z, 0, 0.05f);
    // The cap of 600 frames makes a raft that never leaves fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 600 && p.swim()->inWater; ++i) p.h.frames(1);
    EXPECT_FALSE(p.swim()->inWater);
    p.h.frames(2);
    EXPECT_FLOAT_EQ(p.body()->drag, 0);
    // Water still refers to the river after the raft has left it, so code that asks whether the
    // raft floats must look at inWater instead.
    EXPECT_EQ(p.swim()->Water.get(), p.find("River"));
}

TEST(SwimmingObject, CarriedFromOneStretchOfRiverIntoTheNextItKeepsWaterDrag) {
    // Two stretches side by side, both flowing +x; the raft crosses at x = 0.
    Json a = river(0, 2, 90), b = river(0, 2, 90);
    // Both come from river() under the same name; they need their own so that find can tell them
    // apart.
    a["name"] = "Upper";
    // Upper covers x from -40 to 0 and Lower from 0 to 40. The 1 m raft touches both while it
    // crosses, so it enters Lower before it leaves Upper, and that late exit must not end its time
    // in the water.
    a["position"] = {-20, 0, 0};
    b["name"] = "Lower";
    b["position"] = {20, 0, 0};
    Pool p(Json::array({a, b, raft({-3, 0, 0}, {{0, -0.5f, 0}}, {{"mass", 1}})}));
    for (int i = 0; i < 600 && p.find("Raft")->transform().position().x < 3; ++i) p.h.frames(1);
    p.h.frames(3);
    EXPECT_EQ(p.swim()->Water.get(), p.find("Lower"));
    EXPECT_TRUE(p.swim()->underWater);
    EXPECT_FLOAT_EQ(p.body()->drag, 3);
}

TEST(SwimmingObject, WithoutARiverNothingHoldsItUp) {
    // A volume tagged "Water" is for splashes, not for floating.
    Json pond = river(0, 0);
    // Only the tag changes. The trigger and the River component stay, so it is the tag that
    // decides whether the raft floats.
    pond["tag"] = "Water";
    Pool p(Json::array({pond, raft({0, 0, 0}, {{0, -0.5f, 0}}, {{"mass", 1}})}));
    p.h.seconds(1);
    // A free fall of one second covers about 4.9, so -3 leaves room for how the steps add up.
    EXPECT_LT(p.find("Raft")->transform().position().y, -3);
    EXPECT_EQ(p.swim()->Water.get(), nullptr);
}

// Unlike river(), the box hangs below the object: with a centre of -1 and a height of 2 its top is
// level with the position, so `surface` is both.
Json pondVolume(const char* tag, float surface) {
    return object("Pond", {{"tag", tag},
                           {"position", {0, surface, 0}},
                           {"components", {with("BoxCollider", {{"isTrigger", true}, {"size", {10, 2, 10}}, {"center", {0, -1, 0}}})}}});
}

TEST(ForWaterSplash, FallingIntoWaterSplashesOnTheSurfaceForThreeSeconds) {
    for (const char* tag : {"Water", "River", "Untagged"}) {
        SCOPED_TRACE(tag);
        const bool splashes = std::string(tag) == "Water";
        Json stone = object("Stone", {{"position", {2, 3, -1}},
                                      {"components", {with("SphereCollider", {{"radius", 0.2}}), with("Rigidbody"),
                                                      with("ForWaterSplash", {{"Splash", "splash.json"}})}}});
        Pool p(Json::array({pondVolume(tag, 0.5f), stone}));
        // Stops at the first splash, so the lifetime below is timed from its appearance. The tags
        // that must not splash run through all 120 frames.
        for (int i = 0; i < 120 && !p.count("Splash"); ++i) p.h.frames(1);
        ASSERT_EQ(p.count("Splash"), splashes ? 1 : 0);
        if (!splashes) continue;
        GameObject* s = nullptr;
        for (GameObject* o : p.h.world().roots())
            if (o->name().starts_with("Splash")) s = o;
        Vec3 pos = s->transform().position();
        EXPECT_NEAR(pos.x, 2, 0.01f);
        EXPECT_NEAR(pos.z, -1, 0.01f);
        // The splash lies on the water's surface, not at the height of the stone when it touched
        // the water.
        EXPECT_FLOAT_EQ(pos.y, 0.5f);
        EXPECT_NEAR(s->transform().eulerAngles().x, 90, 0.01f);
        // 2.9 seconds and then 3.1 in all put the end of the splash on either side of three
        // seconds.
        p.h.seconds(2.9);
        EXPECT_EQ(p.count("Splash"), 1);
        p.h.seconds(0.2);
        EXPECT_EQ(p.count("Splash"), 0);
    }
}

// A rig whose camera has a small trigger, the screen fog and the underwater component.
Json divingRig() {
    Json r = rig();
    // A reference into r, so the changes below end up in the rig that is returned.
    Json& cam = r["children"][0]["children"][0];
    cam["layer"] = 2;
    // Replaces the camera's whole component list. The fog starts disabled, so finding it enabled
    // later shows that it was switched on under water.
    cam["components"] = {with("SphereCollider", {{"isTrigger", true}, {"radius", 0.1}}),
                         with("ScreenFog", {{"enabled", false}}),
                         with("UnderWaterCam", {{"Splash", "splash.json"}})};
    return r;
}

TEST(UnderWaterCam, TheViewFogsUnderWaterAndClearsOutOfItOrWhenTeleportedBack) {
    Json pit = object("Pit", {{"position", {10, -2, 0}},
                              {"components", {with("BoxCollider", {{"isTrigger", true}, {"size", {4, 1, 4}}}), with("CheckpointTeleporter")}},
                              {"children", {object("Canvas", {{"active", false}})}}});
    Json checkpoint = object("Check", {{"position", {-5, 1, 0}},
                                       {"components", {with("BoxCollider", {{"isTrigger", true}, {"size", {2, 2, 2}}}), with("Checkpoints")}}});
    // Water 3 deep at x 8..12, its floor under the teleporter.
    Json water = pondVolume("Water", 0);
    water["position"] = {10, 0, 0};
    water["components"][0]["size"] = {4, 3, 4};
    water["components"][0]["center"] = {0, -1.5, 0};
    // The floor covers x from -10 to 0 only, so nothing holds the player up at x = 10 and it sinks
    // towards the teleporter.
    Json floor = box("Floor", "GrassFloor", {-5, -0.5f, 0}, {10, 1, 10});
    Pool p(Json::array({floor, checkpoint, water, pit, divingRig()}));
    GameObject* player = p.find("FPSController");
    auto* fog = p.find("FPSController/FirstPersonCharacter/Camera")->getComponent<ScreenFog>();
    p.h.frames(5);
    ASSERT_FALSE(fog->enabled());

    // Walking back out of the water clears the view.
    player->transform().setPosition({10, -1.2f, 0});
    p.h.frames(2);
    EXPECT_TRUE(fog->enabled());
    EXPECT_EQ(p.count("Splash"), 1);
    // This is also the middle of the checkpoint's trigger, on the x < 0 side where the second dive
    // has to end.
    player->transform().setPosition({-5, 1, 0});
    p.h.frames(2);
    EXPECT_FALSE(fog->enabled());

    // Sinking into the pit: fogged until the teleporter puts the player back.
    player->transform().setPosition({10, -1.2f, 0});
    p.h.seconds(0.3);
    EXPECT_TRUE(fog->enabled());
    p.h.seconds(0.5);
    EXPECT_LT(player->transform().position().x, 0);
    EXPECT_FALSE(fog->enabled());
    // Checked again a second later, so that an event arriving after the teleport can't bring the
    // fog back unnoticed.
    p.h.seconds(1);
    EXPECT_FALSE(fog->enabled());
}

} // namespace
