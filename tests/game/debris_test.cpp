// Breakables: debris that flies off along the player's view and goes after 4 to 6 s, the
// bridge whose planks fall, and boxes that burst.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/world/CrackedBoxes.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

Json at(Vec3 p) { return {p.x, p.y, p.z}; }

// A small loose piece; floating unless `gravity`.
Json piece(const std::string& name, Vec3 pos, Json extra, bool gravity = false, bool active = true) {
    // The collider is component 0 and the body component 1, with the extras after them.
    // bridgeLevel reaches the body by that index, so the order must stay.
    Json comps = {with("BoxCollider", {{"size", {0.2, 0.2, 0.2}}}), with("Rigidbody", {{"useGravity", gravity}})};
    for (auto& c : extra) comps.push_back(c);
    return object(name, {{"active", active}, {"position", at(pos)}, {"components", comps}});
}

// Only its name and facing matter to the debris.
Json player(float heading) { return object("FPSController", {{"rotation", {0, heading, 0}}}); }

struct Level {
    explicit Level(Json objects, const std::map<std::string, Json>& files = {})
        : h({{"S", scene(std::move(objects))}}) {
        // The files are written before the level loads, so that a template named by a component,
        // such as the crate's debris, is there when it is needed.
        for (auto& [path, doc] : files) h.content.write(path, doc.dump());
        h.mustLoad(0);
    }
    GameObject* find(const std::string& path) { return h.world().findPath(path); }
    double now() { return h.world().time().time; }
    // Steps until the object is gone (at most 10 s more); the game time then.
    double goneAt(const std::string& path) {
        // The limit of 10 s keeps a piece that never goes from hanging the test. The time returned
        // is then far beyond the 6 s allowed, and the caller's check fails.
        const double from = now();
        while (find(path) && now() - from < 10) h.frames(1);
        return now();
    }
    Harness h;
};

// Removals happen at the end of the frame that reaches their time.
void expectLifetimeFourToSix(double life) {
    // The lower bound allows only for rounding. The upper one also gets a whole step, since a
    // piece due at 6 s may go only at the end of the frame that passes it.
    EXPECT_GE(life, 4 - 1e-4);
    EXPECT_LE(life, 6 + Harness::kDt + 1e-4);
}

TEST(Debris, FliesAlongThePlayersFacingAtItsStartAndGoesFourToSixSecondsLater) {
    for (float heading : {0.0f, 90.0f, 225.0f}) {
        SCOPED_TRACE(heading);
        // The piece starts inactive, so its debris doesn't begin yet, and without gravity, so that
        // the velocity read later is the push alone.
        Level s(Json::array({player(0), piece("Piece", {0, 1, 0}, {with("Debris")}, false, false)}));
        s.h.frames(2);
        // The player turns before the piece comes on: the facing at its start counts.
        s.find("FPSController")->transform().setRotation(Quat::euler(0, heading, 0));
        s.find("Piece")->setActive(true);
        s.h.frames(1);
        const double started = s.now();
        s.h.frames(2);
        // With a heading of 90 the facing is +x, so the velocity is (10, 0, 0) plus a vector of
        // length 5. Taking away the facing's share leaves a length of 5 whatever the random
        // direction.
        Vec3 facing = s.find("FPSController")->transform().forward();
        Vec3 v = s.find("Piece")->getComponent<Rigidbody>()->velocity;
        // Mass 1: 10 along the facing, then 5 in some direction.
        EXPECT_NEAR((v - facing * 10).length(), 5, 0.05f);
        expectLifetimeFourToSix(s.goneAt("Piece") - started);
    }
}

TEST(Debris1, GoesFourToSixSecondsAfterItStartsWithoutAPush) {
    Level s(Json::array({player(0), piece("Piece", {0, 1, 0}, {with("Debris1")})}));
    s.h.frames(1);
    const double started = s.now();
    s.h.frames(2);
    // The piece floats, so nothing but a push could move it, and the velocity can be compared with
    // exactly zero.
    EXPECT_EQ(s.find("Piece")->getComponent<Rigidbody>()->velocity, Vec3{});
    expectLifetimeFourToSix(s.goneAt("Piece") - started);
}

// Three kinematic planks with switched-off debris, a trigger volume over them, and a
// hitter moved in from the side while the player looks along +x.
Json bridgeLevel() {
    Json planks = Json::array();
    Json refs = Json::array();
    for (int i = 0; i < 3; ++i) {
        std::string name = "P" + std::to_string(i);
        // The debris is disabled so that neither its push nor its lifetime begins before the
        // bridge breaks. The planks lie at x = -1, 0 and 1.
        Json p = piece(name, {static_cast<float>(i) - 1, 0, 0}, {with("Debris", {{"enabled", false}})}, true);
        // The planks have gravity but are kinematic, which holds them up until the break clears
        // the flag.
        p["components"][1]["isKinematic"] = true;
        planks.push_back(p);
        refs.push_back("Planks/" + name);
    }
    // The volume reaches from -1.5 to 1.5 in x, 0.5 to 1.5 in y and -0.5 to 0.5 in z. The planks
    // lie below it and the hitter starts at z = -5, so nothing touches it at first.
    return Json::array(
        {player(90), object("Planks", {{"children", planks}}), object("Dust", {{"active", false}}),
         object("Bridge", {{"position", {0, 1, 0}},
                           {"components",
                            {with("BoxCollider", {{"isTrigger", true}, {"size", {3, 1, 1}}}),
                             with("BreakByBridge", {{"Planks", refs}, {"Dust", "Dust"}})}}}),
         object("Hitter", {{"position", {0, 1, -5}},
                           {"components",
                            {with("BoxCollider", {{"size", {0.5, 0.5, 0.5}}}),
                             with("Rigidbody", {{"isKinematic", true}})}}})});
}

TEST(BreakByBridge, OnlyTriggerBreakDropsThePlanksWhichFlyAlongThePlayersViewAndGo) {
    for (const char* hitter : {"Rock", "TriggerBreak"}) {
        SCOPED_TRACE(hitter);
        const bool breaks = std::string(hitter) == "TriggerBreak";
        Level s(bridgeLevel());
        GameObject* thing = s.find("Hitter");
        // The two passes differ in this name alone, so the name decides whether the bridge breaks.
        thing->setName(hitter);
        s.h.frames(2);
        thing->transform().setPosition({0, 1, 0});
        // The planks' debris starts in the frame of the break.
        for (int i = 0; i < 10 && !s.find("Dust")->activeSelf(); ++i) s.h.frames(1);
        const double broke = s.now();
        EXPECT_EQ(s.find("Dust")->activeSelf(), breaks);
        s.h.frames(2);
        for (int i = 0; i < 3; ++i) {
            auto* body = s.find("Planks/P" + std::to_string(i))->getComponent<Rigidbody>();
            EXPECT_EQ(body->isKinematic, !breaks);
            if (breaks) {
                // The push is 10 along +x and 5 in some direction. Even if the 5 points straight
                // back, 10 - 5 = 5 remains along x.
                EXPECT_GE(body->velocity.x, 5 - 0.05f) << "along the player's view, +x";
            }
        }
        if (!breaks) {
            // Debris goes after 6 s at the latest, so a plank still there after 7 s shows that its
            // debris never started.
            s.h.seconds(7);
            EXPECT_NE(s.find("Planks/P0"), nullptr);
            continue;
        }
        for (int i = 0; i < 3; ++i) expectLifetimeFourToSix(s.goneAt("Planks/P" + std::to_string(i)) - broke);
    }
}

TEST(CrackedBoxes, BurstOnALogAndOnGrassOnlyWhenAskedIntoDebrisOfTheirSize) {
    struct Case {
        bool grassFloor;
        const char* groundTag;
        bool bursts;
    };
    // A log bursts the box without the grass setting, grass only with it, and a wooden floor not
    // even then.
    const Case cases[] = {{false, "GrassFloor", false}, {false, "Log", true}, {true, "GrassFloor", true}, {true, "WoodFloor", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.groundTag) + (c.grassFloor ? " (breaks on grass)" : ""));
        // At a scale of 2 the collider of 0.25 is 0.5 wide, so the crate's centre is 0.25 above
        // the floor when they touch. That is the height at which the bits are expected below.
        Json crate = object("Crate", {{"position", {0, 1, 0}},
                                      {"scale", {2, 2, 2}},
                                      {"components",
                                       {with("BoxCollider", {{"isTrigger", true}, {"size", {0.25, 0.25, 0.25}}}),
                                        with("Rigidbody"),
                                        with("CrackedBoxes", {{"BoxDebris", "templates/bits.json"}, {"GrassFloor", c.grassFloor}})}}});
        Level s(Json::array({floorBox(c.groundTag), crate}), {{"templates/bits.json", object("Bits")}});
        // Held as a reference, not a plain pointer, because a burst destroys the crate; the
        // reference then tests as empty.
        ObjectRef box = s.find("Crate");
        s.h.seconds(1.5);
        EXPECT_EQ(!box, c.bursts);
        GameObject* bits = s.h.world().find("Bits");
        ASSERT_EQ(bits != nullptr, c.bursts);
        if (!bits) continue;
        // The template sets no scale of its own, so the 2 in each direction must have come from
        // the crate.
        EXPECT_EQ(bits->transform().localScale(), (Vec3{2, 2, 2}));
        EXPECT_NEAR(bits->transform().position().y, 0.25f, 0.3f);
    }
}

} // namespace
