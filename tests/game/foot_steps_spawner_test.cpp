/*
 * Loads a small scene with a tagged floor and a foot made of a trigger sphere, then watches what
 * the foot-step component does on contact. The floor's tag chooses which template is copied, and
 * the component's footStep reference leads to that copy until it is cleared. The second test hangs
 * the foot under a walker and asks the physics system which collider pairs it ignores.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_system.h"
#include "game/player/FootStepsSpawner.h"
#include "player_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

TEST(FootStepsSpawner, DropsTheFloorsEffectWhereTheFootTouchesAndClearsItASecondLater) {
    struct Case {
        const char* floorTag;
        const char* effect; // name of the copy, or none
    };
    const Case cases[] = {{"WoodFloor", "WoodMark"}, {"GrassFloor", "GrassMark"}, {"StoneFloor", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorTag);
        Json foot = object("Foot", {{"position", {3, 1, 2}},
                                    {"components",
                                     {{{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}},
                                      {{"type", "FootStepsSpawner"},
                                       {"WoodSteps", "templates/wood_mark.json"},
                                       {"GrassSteps", "templates/grass_mark.json"}}}}});
        PlayerScene s(scene({floorBox(c.floorTag), foot}), {},
                      {{"templates/wood_mark.json", object("WoodMark")}, {"templates/grass_mark.json", object("GrassMark")}});
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        // At height 1 the sphere of radius 0.1 reaches down to 0.9, clear of the floor, so no mark
        // may exist yet.
        s.frames(3);
        auto* spawner = s.find("Foot")->getComponent<FootStepsSpawner>();
        EXPECT_FALSE(spawner->footStep);
        // With its centre at 0.05 the sphere's lowest point is at -0.05, just inside the floor,
        // which starts the contact.
        s.find("Foot")->transform().setPosition({3, 0.05f, 2});
        s.frames(3);
        GameObject* mark = spawner->footStep.get();
        // The foot has no template for StoneFloor, and the case ends here because the checks below
        // dereference the mark.
        if (!c.effect) {
            EXPECT_EQ(mark, nullptr);
            continue;
        }
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->name(), c.effect);
        EXPECT_EQ(mark->transform().position(), (Vec3{3, 0.05f, 2}));
        EXPECT_EQ(mark->transform().rotation(), Quat::identity());
        // The extra 0.1 s over the one-second life leaves room for whole frame steps.
        s.seconds(1.1);
        EXPECT_FALSE(spawner->footStep);
    }
}

// A foot on a walker leaves the walker's own colliders to themselves.
TEST(FootStepsSpawner, TheFootIgnoresItsWalkersOwnColliders) {
    Json foot = object("Foot", {{"components",
                                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                  {{"type", "SphereCollider"}, {"radius", 0.1}, {"isTrigger", true}},
                                  {{"type", "FootStepsSpawner"}}}}});
    Json walker = object("Walker", {{"position", {3, 1, 2}},
                                    {"components",
                                     {{{"type", "Rigidbody"}, {"isKinematic", true}},
                                      {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1.5}},
                                      {{"type", "SphereCollider"}, {"radius", 0.8}, {"isTrigger", true}}}},
                                    {"children", {foot}}});
    PlayerScene s(scene({floorBox("WoodFloor"), walker}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(2);
    PhysicsSystem* physics = PhysicsSystem::of(s.h.world());
    ASSERT_NE(physics, nullptr);
    Collider* footCollider = s.find("Walker/Foot")->getComponent<Collider>();
    // Covers the solid capsule and the trigger sphere alike; one pair left active would let the
    // walker disturb its own foot.
    for (Collider* own : s.find("Walker")->getComponents<Collider>())
        EXPECT_TRUE(physics->isIgnoringCollision(*footCollider, *own));
    // The floor must stay out of the ignored pairs, or the foot could not notice it.
    EXPECT_FALSE(physics->isIgnoringCollision(*footCollider, *s.find("Floor")->getComponent<Collider>()));
}

} // namespace
