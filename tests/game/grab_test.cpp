/*
 * Picks up, throws and puts down objects in a running physics scene. The player's view ray finds a
 * target over a few frames, E hangs it on the grab anchor with its physics off, and Throw, Put or
 * LeftAlt lets it go from another anchor with physics on again. The ray component's Grabed and
 * Throwing carry the state between these steps: set by picking up, cleared by letting go. The last
 * test runs the GrabPoint component alone, without the player rig.
 */
#include <gtest/gtest.h>

#include "engine/ui/event_trigger.h"
#include "game/items/GrabPoint.h"
#include "game/items/Hints.h"
#include "game/items/Inventory.h"
#include "game/items/ThrowBullet.h"
#include "grab_fixture.h"

using namespace vorgo;
using namespace vorgo::testing;

namespace {

// Puts the crates among the things the rig works with: floor, buttons and hurt-hand hint. Entries
// in ray override fields of the PlayerViewRay, such as ThrowForce.
Json crateScene(Json crates, Json ray = Json::object()) {
    Json objects = {floorBox(), interactiveControls(), hurtHandHint(), grabRig(ray)};
    for (auto& c : crates) objects.push_back(c);
    return objects;
}

Rigidbody* bodyOf(GameObject* o) { return o->getComponent<Rigidbody>(); }
Collider* colliderOf(GameObject* o) { return o->getComponent<Collider>(); }
// Calls the trigger directly without running a frame, so what a test checks right after it has
// happened inside the handler.
void pointerDown(GameObject* button) { button->getComponent<EventTrigger>()->onPointerDown({}); }

// Picks up the crate in front of the view with E.
GameObject* grab(GrabScene& s, const char* name = "Crate") {
    // The ray needs frames to find the crate before E can act on it.
    s.frames(3);
    // Look the crate up before pressing E: afterwards it is a child of the anchor and no longer
    // found under its bare name.
    GameObject* o = s.find(name);
    s.press("E");
    return o;
}

TEST(Grab, HoldsTheObjectAtTheAnchorWithoutPhysicsWhileTheViewTurns) {
    GrabScene s(crateScene({crate("Crate", {0, 1.6f, 1.5f}, 1, Json{{"TimerOff", 3}})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    GameObject* box = s.find("Crate");
    auto* sound = box->findChild("GrabSound")->addComponent<Activations>();
    // Adding the component to an active object may count as an activation, so counting starts from
    // zero here.
    sound->count = 0;
    auto* countdown = box->getComponent<ThrowBullet>();
    countdown->StartTime();
    // Set below TimerOff, 3, so that the refill on picking up can be seen.
    countdown->timer = 1;

    s.press("E");
    PlayerViewRay* ray = s.ray();
    EXPECT_TRUE(ray->Grabed);
    EXPECT_EQ(ray->Throwing.get(), box);
    EXPECT_EQ(box->parent(), s.anchor("GrabPoint"));
    EXPECT_TRUE(bodyOf(box)->isKinematic);
    EXPECT_FALSE(bodyOf(box)->useGravity);
    EXPECT_FALSE(colliderOf(box)->enabled());
    EXPECT_TRUE(s.button("Throw")->activeSelf());
    EXPECT_TRUE(s.button("Put")->activeSelf());
    EXPECT_EQ(sound->count, 1);
    // Picking up refills the countdown and holds it.
    EXPECT_FALSE(countdown->isCounting);
    EXPECT_FLOAT_EQ(countdown->timer, 3);

    // Heading 90 turns the view from +z to +x, which carries the anchor 0.9 m ahead over to x 0.9.
    s.face(90);
    s.seconds(1);
    EXPECT_LT(distance(box->transform().position(), s.anchor("GrabPoint")->transform().position()), 1e-3f);
    EXPECT_NEAR(box->transform().position().x, 0.9f, 0.05f); // the anchor went round with the view
}

TEST(Grab, PressingWhileHoldingLeavesTheOtherObjectAlone) {
    GrabScene s(crateScene({crate("Crate", {0, 1.6f, 1.5f}), crate("Other", {1.5f, 1.6f, 0})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    GameObject* held = grab(s);
    s.face(90);
    // The held crate's collider is off and does not block the ray, so "Other" is a real target.
    // The refusal comes from the full hand, not from a missing target.
    ASSERT_TRUE(s.ray()->throwing); // the ray is on "Other"
    s.press("E");
    EXPECT_EQ(s.ray()->Throwing.get(), held);
    EXPECT_EQ(s.find("Other")->parent(), nullptr);
    EXPECT_TRUE(colliderOf(s.find("Other"))->enabled());
}

TEST(Grab, AHurtHandRefusesCratesAndRocksWithTheHint) {
    Json rockTemplate = crate("Rock", {0, 0, 0});
    Json pile = box("RockPile", "ActionObject", {0, 1.6f, 1.5f}, {1, 1, 1},
                    Json::array({{{"type", "RockAmmo"}, {"Ammo", "templates/rock.json"}}}));
    // Two ways into the hand: a crate is taken itself, a pile makes a copy from a template. The
    // hurt hand has to stop both.
    for (Json target : {crate("Crate", {0, 1.6f, 1.5f}), pile}) {
        std::string name = target["name"];
        SCOPED_TRACE(name);
        GrabScene s(crateScene({target}), {{"templates/rock.json", rockTemplate}});
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.player()->getComponent<Inventory>()->DamagedHand = 1;
        s.frames(3);
        s.press("E");
        EXPECT_FALSE(s.ray()->Grabed);
        EXPECT_FALSE(s.button("Throw")->activeSelf());
        EXPECT_TRUE(s.find("HurtHand")->activeSelf());
        EXPECT_TRUE(s.find("HurtHand")->getComponent<Hints>()->isOn);
        if (name == "Crate") {
            EXPECT_EQ(s.find("Crate")->parent(), nullptr);
        } else {
            // The refusal must come before the copy is made, or a stray rock would be left in the
            // scene.
            EXPECT_EQ(s.h.world().find("Rock"), nullptr);
        }
    }
}

TEST(Throw, LaunchesFromTheThrowAnchorWithTheImpulseAndTagsByItsSpeed) {
    struct Case {
        float mass, force;
        float speed; // along the view, m/s
        const char* tag;
    };
    // The force is an impulse, so speed is force over mass: 10 / 2 gives 5 m/s, 10 / 4 gives 2.5.
    // The tag changes to ThrowBullet at 5 and stays Throwing at 2.5, so the limit lies between
    // them.
    for (Case c : {Case{1, 10, 10, "ThrowBullet"}, Case{2, 10, 5, "ThrowBullet"}, Case{4, 10, 2.5f, "Throwing"},
                   Case{1, 20, 20, "ThrowBullet"}}) {
        SCOPED_TRACE(::testing::Message() << "mass " << c.mass << " force " << c.force);
        // With TimerOff 0 the countdown must not start on release; the last check of the case
        // reads this from isCounting.
        GrabScene s(crateScene({crate("Crate", {0, 1.6f, 1.5f}, c.mass, Json{{"TimerOff", 0}})},
                               Json{{"ThrowForce", c.force}}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        GameObject* box = grab(s);
        auto* whoosh = s.player()->findChild("ThrowSound")->addComponent<Activations>();
        whoosh->count = 0;
        Vec3 from = s.anchor("ThrowPoint")->transform().position();

        pointerDown(s.button("Throw"));
        EXPECT_EQ(box->parent(), nullptr);
        EXPECT_LT(distance(box->transform().position(), from), 1e-4f);
        EXPECT_FALSE(s.ray()->Grabed);
        EXPECT_EQ(s.ray()->Throwing.get(), nullptr);
        EXPECT_FALSE(s.button("Throw")->activeSelf());
        EXPECT_FALSE(s.button("Put")->activeSelf());
        EXPECT_EQ(whoosh->count, 1);

        // The new velocity is read after physics has stepped. It lies along z because the rig
        // looks along +z.
        s.frames(6);
        Rigidbody* body = bodyOf(box);
        EXPECT_FALSE(body->isKinematic);
        EXPECT_TRUE(body->useGravity);
        EXPECT_TRUE(colliderOf(box)->enabled());
        EXPECT_NEAR(body->velocity.z, c.speed, 0.05f);
        EXPECT_LT(body->velocity.y, -0.5f); // falling
        EXPECT_EQ(box->tag(), c.tag);
        EXPECT_FALSE(box->getComponent<ThrowBullet>()->isCounting);
    }
}

TEST(Throw, LeftAltThrowsOnReleaseWhatIsHeldOrElseWhatTheRayIsOn) {
    // With an empty hand, LeftAlt throws the crate the ray is on straight from where it floats,
    // without a pick-up first.
    for (bool holding : {true, false}) {
        SCOPED_TRACE(holding ? "holding" : "looking at it");
        GrabScene s(crateScene({crate("Crate", {0, 1.6f, 1.5f})}));
        ASSERT_TRUE(s.errors.empty()) << s.errors.front();
        s.frames(3);
        GameObject* box = s.find("Crate");
        if (holding) s.press("E");
        s.keyDown("LeftAlt");
        EXPECT_EQ(s.ray()->Grabed, holding); // not on the way down
        s.keyUp("LeftAlt");
        EXPECT_FALSE(s.ray()->Grabed);
        EXPECT_EQ(box->parent(), nullptr);
        // The key's release runs a frame, in which a crate at 10 m/s may already have left the
        // anchor; hence the wide tolerance.
        EXPECT_LT(distance(box->transform().position(), s.anchor("ThrowPoint")->transform().position()), 0.2f);
        s.frames(3);
        // No ThrowForce is given, so this also fixes the default: an impulse of 10 on mass 1.
        EXPECT_NEAR(bodyOf(box)->velocity.z, 10, 0.05f);
    }
}

TEST(Put, SetsTheObjectDownAtTheDropAnchorWithoutAPush) {
    GrabScene s(crateScene({crate("Crate", {0, 1.6f, 1.5f}, 1, Json{{"TimerOff", 3}})}));
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    GameObject* box = grab(s);
    auto* whoosh = s.player()->findChild("ThrowSound")->addComponent<Activations>();
    whoosh->count = 0;
    Vec3 drop = s.anchor("DropPoint")->transform().position();

    pointerDown(s.button("Put"));
    EXPECT_EQ(box->parent(), nullptr);
    EXPECT_LT(distance(box->transform().position(), drop), 1e-4f);
    EXPECT_FALSE(s.ray()->Grabed);
    EXPECT_EQ(s.ray()->Throwing.get(), nullptr);
    EXPECT_FALSE(s.button("Put")->activeSelf());
    // The throw sound belongs to throwing; putting down shares the release but not the sound.
    EXPECT_EQ(whoosh->count, 0);
    // TimerOff is 3 here, so letting go starts the countdown that holding had kept still.
    EXPECT_TRUE(box->getComponent<ThrowBullet>()->isCounting);

    // The drop anchor is about 1.2 m up, so the crate falls roughly 1 m, which takes under half a
    // second; the rest lets it settle.
    s.seconds(1);
    Rigidbody* body = bodyOf(box);
    EXPECT_NEAR(body->velocity.x, 0, 0.05f);
    EXPECT_NEAR(body->velocity.z, 0, 0.05f);
    // A crate 0.4 m across rests with its centre half of that, 0.2 m, above the floor.
    EXPECT_NEAR(box->transform().position().y, 0.2f, 0.05f); // fell and lies on the floor
    EXPECT_NEAR(box->transform().position().z, drop.z, 0.05f);
}

TEST(RockPile, HandsOutAFreshRockPerPressWhileTheHandIsFree) {
    Json rockTemplate = crate("Rock", {0, 0, 0}, 0.5f, Json{{"TimerOff", 0}});
    // Picking up has to work for an object without the sound child.
    rockTemplate["children"] = Json::array(); // no grab sound
    Json pile = box("RockPile", "ActionObject", {0, 1.6f, 1.5f}, {1, 1, 1},
                    Json::array({{{"type", "RockAmmo"}, {"Ammo", "templates/rock.json"}}}));
    GrabScene s(crateScene({pile}), {{"templates/rock.json", rockTemplate}});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    s.frames(3);
    // The ray reports a pile as actionObject, not as throwing, so E asks it for a rock and the
    // pile itself stays put.
    ASSERT_TRUE(s.ray()->actionObject);

    s.press("E");
    GameObject* rock = s.ray()->Throwing.get();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->name(), "Rock");
    EXPECT_TRUE(s.ray()->Grabed);
    EXPECT_EQ(rock->parent(), s.anchor("GrabPoint"));
    EXPECT_LT(distance(rock->transform().position(), s.anchor("GrabPoint")->transform().position()), 1e-4f);
    EXPECT_TRUE(bodyOf(rock)->isKinematic);
    EXPECT_FALSE(colliderOf(rock)->enabled());

    s.press("E"); // the hand is full
    // The template's rocks carry the tag Throwing, so a count of one means the second press made
    // no further copy.
    EXPECT_EQ(s.h.world().findAllWithTag("Throwing").size(), 1u);

    s.face(180); // away from the pile
    pointerDown(s.button("Throw"));
    s.frames(3);
    EXPECT_NEAR(bodyOf(rock)->velocity.z, -20, 0.05f); // 10 N s on half a kilo
    // The throw emptied the hand, so back at the pile E must give a second rock, distinct from the
    // first.
    s.face(0);
    s.press("E");
    GameObject* next = s.ray()->Throwing.get();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, rock);
    EXPECT_TRUE(s.ray()->Grabed);
    EXPECT_NE(s.find("RockPile"), nullptr); // the pile stays
}

TEST(GrabPoint, SitsOnItsPointAndTurnsTowardsItsTargetWithALag) {
    Json anchor = object("Anchor", {{"components", {{{"type", "GrabPoint"}, {"Target", "Target"}, {"Player", "Hand"}}}}});
    GrabScene s({object("Hand", {{"position", {1, 2, 3}}}), object("Target", {{"position", {11, 2, 3}}}), anchor});
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    Transform& t = s.find("Anchor")->transform();
    // Measured from where the anchor is now, so it stays right after the hand has moved.
    auto angleToTarget = [&] {
        return angleBetween(t.rotation(), Quat::lookRotation(Vec3{11, 2, 3} - t.position()));
    };
    s.frames(1);
    EXPECT_LT(distance(t.position(), Vec3{1, 2, 3}), 1e-5f);
    // 0.6 of the way per second of frames, taken in small steps: about half-way after 1 s.
    s.seconds(1);
    // The anchor starts along +z with the target along +x, 90 degrees off. After 1 s a share of
    // exp(-0.6), about 0.55, is left: some 49 degrees.
    EXPECT_NEAR(angleToTarget(), 90 * std::exp(-0.6f), 3);
    s.find("Hand")->transform().setPosition({0, 1, 0});
    // Nine seconds leave exp(-5.4) of the angle: even a full 90 degrees would shrink to about 0.4.
    // The position, by contrast, follows without lag.
    s.seconds(9);
    EXPECT_LT(angleToTarget(), 1);
    EXPECT_LT(distance(t.position(), Vec3{0, 1, 0}), 1e-5f);
}

} // namespace
