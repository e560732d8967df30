// Fighting back in the duck arena, on small scenes: the projectiles' tags, the punch that
// freezes and returns a box, boxes and bombs meeting ducks and the player, and the blast.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/rigidbody.h"
#include "game/antagonist/LosePlayer.h"
#include "game/bonus/BonusMuscleDuck.h"
#include "game/bonus/BoxDynamite.h"
#include "game/bonus/BoxEnemy.h"
#include "game/bonus/Explosion.h"
#include "game/bonus/FirstPersonFight.h"
#include "game/bonus/PlayerHitCollider.h"
#include "tests/game/vorgo_scene.h"

namespace vorgo::testing {
namespace {

// Keys in extra win over the two defaults, because update overwrites: body({{"isKinematic",
// true}}) is still 1 kg without gravity and gains the third key.
Json body(Json extra = Json::object()) {
    Json rb = {{"mass", 1}, {"useGravity", false}};
    rb.update(extra);
    return component("Rigidbody", rb);
}

// A projectile floating without gravity: a solid cube and the trigger volume around it.
Json projectile(const std::string& name, Vec3 at, const std::string& tag, Json kind = nullptr) {
    // The trigger stands out 0.1 beyond the solid cube on each side, (0.7 - 0.5) / 2, so it
    // reports a meeting before the solid faces touch.
    Json comps = {component("BoxCollider", {{"size", {0.5, 0.5, 0.5}}}),
                  component("BoxCollider", {{"isTrigger", true}, {"size", {0.7, 0.7, 0.7}}}), body()};
    // Leaving kind out gives a plain body with no script, which the fist must ignore.
    if (!kind.is_null()) comps.push_back(kind);
    return {{"name", name}, {"tag", tag}, {"position", v3(at)}, {"components", comps}};
}

// TimeToDestroy is 30 s, longer than a scene here runs, so a box vanishes by age only where a test
// passes a shorter time. The Debris path must match the file that Fight's constructor writes.
Json boxEnemy(Json extra = Json::object()) {
    Json b = {{"Debris", "templates/debris.json"}, {"TimeToDestroy", 30}};
    b.update(extra);
    return component("BoxEnemy", b);
}

// Two blast templates are given so that a test can tell by name which one the bomb chose. The 30 s
// Timer keeps the fuse out of the way unless extra shortens it.
Json bomb(Json extra = Json::object()) {
    Json b = {{"ExplosionForPlayer", "templates/blast_player.json"},
              {"ExplosionForEnemy", "templates/blast_enemy.json"},
              {"Timer", 30}};
    b.update(extra);
    return component("BoxDynamite", b);
}

// A duck that only stands there: what boxes and blasts test for is its tag and its Die.
Json standingDuck(Vec3 at) {
    // The capsule is 2 high and centred 1 above the object, so the given position is the point
    // under its feet: a duck at y 0 covers heights 0 to 2. Being kinematic, it is not knocked away
    // by what hits it.
    return {{"name", "Duck"},
            {"tag", "MuscleDuckBonus"},
            {"position", v3(at)},
            {"components",
             {body({{"isKinematic", true}}), component("CapsuleCollider", {{"radius", 0.5}, {"height", 2}, {"center", {0, 1, 0}}}),
              component("BonusMuscleDuck")}}};
}

// The rig with its arms: the fist's volume 1 m ahead, off until the punch switches it on.
Json armsRig() {
    // No transition leads out of Punch, so once Hit has fired, a test can check the state on a
    // later frame and still find it.
    Json punch = {{"parameters", {{"Hit", "trigger"}}},
                  {"states", {{{"name", "Guard"}}, {{"name", "Punch"}}}},
                  {"anyState", {{{"to", "Punch"}, {"when", {{{"trigger", "Hit"}}}}}}}};
    // The arms hang at height 1.6 and the fist 1 ahead of them, so its volume is centred at (0,
    // 1.6, 1) and reaches from z 0.5 to 1.5; projectiles meant for it fly at that height.
    // Direction is turned 90 degrees about y, which makes its forward +x, square to the incoming
    // flight, so a returned box can't be mistaken for one that merely bounced. The path strings
    // must follow this nesting of names.
    Json arms = {{"name", "Arms"},
                 {"position", {0, 1.6, 0}},
                 {"components",
                  {component("Animator", {{"controller", punch}}),
                   component("FirstPersonFight", {{"HitCollider", "FPSController/Arms/Fist"}})}},
                 {"children",
                  {{{"name", "Fist"},
                    {"position", {0, 0, 1}},
                    {"components",
                     {component("BoxCollider", {{"isTrigger", true}, {"size", {1, 1, 1}}, {"enabled", false}}),
                      component("PlayerHitCollider", {{"FighterPlayer", "FPSController/Arms"},
                                                      {"HitDirection", "FPSController/Arms/Direction"},
                                                      {"HitEffect", "FPSController/Arms/Flash"},
                                                      {"HitForce", 12}})}}},
                   {{"name", "Direction"}, {"rotation", {0, 90, 0}}},
                   {{"name", "Flash"}, {"active", false}}}}};
    Json rig = playerRig({0, 0, 0}, {component("LosePlayer", {{"LosePan", "FPSController/LosePanel"},
                                                             {"DieCam", "FPSController/DieCam"}})});
    // This assignment replaces whatever children the rig came with. DieCam and LosePanel start
    // inactive, so DieCam being shown later is proof of a death.
    rig["children"] = {arms, {{"name", "DieCam"}, {"active", false}}, {{"name", "LosePanel"}, {"active", false}}};
    return rig;
}

// A small world with one scene, built from the objects a test lists. The constructor loads it and
// runs a frame, so a test body starts with objects that have already lived through one update.
struct Fight : VorgoWorld {
    Fight(std::initializer_list<Json> objects) : VorgoWorld({{"BonusLevel 2", testing::scene(Json(objects))}}) {
        // A marker has a name and a tag but no components: a spawned blast can be counted, yet
        // does nothing to the scene itself.
        auto marker = [](const std::string& name, const std::string& tag = "Untagged") {
            return Json{{"name", name}, {"tag", tag}}.dump();
        };
        // The templates are written ahead of mustLoad, so the paths named in boxEnemy and bomb
        // already have content when those components come to life.
        content.write("templates/debris.json", marker("Debris"));
        content.write("templates/blast_player.json", marker("BlastForPlayer", "ExplosionForPlayer"));
        content.write("templates/blast_enemy.json", marker("BlastForEnemy", "ExplosionForEnemy"));
        mustLoad(0);
        frames(1);
    }
    // The path must name an object that has a Rigidbody, as the result is dereferenced without a
    // check.
    Rigidbody& rb(const std::string& path) { return *at(path)->getComponent<Rigidbody>(); }
    // Looks at root objects only, so a match nested under another object is not counted. Objects
    // already marked for removal are left out, which makes a box destroyed in the current frame
    // count as gone.
    int count(const std::string& name) {
        int n = 0;
        for (GameObject* r : world().roots())
            n += r->name() == name && !r->isRemoving();
        return n;
    }
};

TEST(Projectiles, TheirTagFollowsTheirSpeedAndWhetherThePlayerPunchedThem) {
    struct Case {
        const char* kind;
        bool punched;
        float speed;
        const char* tag;
    };
    // The limit lies at 5 and belongs to the fast side: 5 gives a bullet tag, 4.9 gives Throwing.
    // Hitted then picks between PlayerBullet and EnemyBullet. An unpunched bomb stays Untagged at
    // 8 and at 2 alike, so speed means nothing to it until the punch.
    const Case cases[] = {
        {"box", false, 8, "PlayerBullet"}, {"box", true, 8, "EnemyBullet"},   {"box", false, 5, "PlayerBullet"},
        {"box", true, 4.9f, "Throwing"},   {"box", false, 2, "Throwing"},     {"bomb", false, 8, "Untagged"},
        {"bomb", false, 2, "Untagged"},    {"bomb", true, 8, "EnemyBullet"},  {"bomb", true, 2, "Throwing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.punched ? " punched at " : " at ") + std::to_string(c.speed));
        const bool isBox = std::string(c.kind) == "box";
        // The bomb keeps its template's tag until it is punched: here none.
        Fight h{projectile("P", {0, 5, 0}, "Untagged", isBox ? boxEnemy({{"Hitted", c.punched}}) : bomb({{"Hitted", c.punched}}))};
        // The velocity is set after loading, and the frames that follow give the component time to
        // read it and change the tag.
        h.rb("P").velocity = {c.speed, 0, 0};
        h.frames(3);
        EXPECT_EQ(h.at("P")->tag(), c.tag);
    }
}

// The states in armsRig carry no clips, so the test calls ColliderOn and ColliderOff itself. The
// first box has about 4.2 to cover from z 6 to the front of the fist at z 1.5, which at speed 10
// takes a little over 0.4 s.
TEST(Punch, TheFistFreezesTheFirstProjectileAndSendsItOffAlongTheHitDirection) {
    Fight h{armsRig(), projectile("Box", {0, 1.6, 6}, "PlayerBullet", boxEnemy()),
             projectile("Second", {0.3, 1.6, 9}, "PlayerBullet", boxEnemy())};
    FirstPersonFight& fight = *h.at("FPSController/Arms")->getComponent<FirstPersonFight>();
    Animator& arms = *h.at("FPSController/Arms")->getComponent<Animator>();
    PlayerHitCollider& fist = *h.at("FPSController/Arms/Fist")->getComponent<PlayerHitCollider>();

    h.press("Q");
    EXPECT_TRUE(arms.isInState("Punch")) << "Q fires the arms' Hit";
    fight.ColliderOn();
    EXPECT_TRUE(fist.CanHit);
    // The boxes rest until the fist is armed; launched earlier, the first could reach the volume
    // while it is still off.
    h.rb("Box").velocity = {0, 0, -10};
    h.rb("Second").velocity = {0, 0, -10};
    // The box reaches the fist and hangs there for a tenth of a second.
    for (int i = 0; i < 40 && fist.CanHit; ++i)
        h.frames(1);
    // CanHit dropping is the sign of a hit, and the loop stops on that very frame, while the
    // freeze still lasts. This is an ASSERT because the checks below read the state the hit leaves
    // behind.
    ASSERT_FALSE(fist.CanHit);
    EXPECT_EQ(fist.HittedObj.get(), h.at("Box"));
    BoxEnemy& box = *h.at("Box")->getComponent<BoxEnemy>();
    EXPECT_TRUE(box.Hitted);
    // PosStart records where the punch caught the box. The box is kinematic during the freeze, so
    // the two positions still agree here; later PosStart is the origin of the duck's DieDirection.
    EXPECT_LT(distance(box.PosStart, h.at("Box")->transform().position()), 0.01f);
    EXPECT_TRUE(h.rb("Box").isKinematic);
    EXPECT_TRUE(h.shown("FPSController/Arms/Flash")) << "the hit effect restarts";
    EXPECT_FLOAT_EQ(arms.speed, 0.1f) << "the arms pause";
    // 0.12 s outlasts the tenth of a second by a small margin, so both the arms' speed and the
    // body must be restored by now.
    h.seconds(0.12);
    EXPECT_FLOAT_EQ(arms.speed, 1);
    EXPECT_FALSE(h.rb("Box").isKinematic);
    h.frames(2);
    // 12 on 1 kg along the hit direction (+x here).
    EXPECT_NEAR(h.rb("Box").velocity.x, 12, 0.3f);
    // The incoming speed of 10 along z is gone rather than added to the new flight.
    EXPECT_NEAR(h.rb("Box").velocity.z, 0, 0.3f);
    // At about 12 the box is over the limit of 5, and it has been punched, hence this tag.
    EXPECT_EQ(h.at("Box")->tag(), "EnemyBullet");
    // One punch, one projectile: the second box flies on through the fist.
    EXPECT_FALSE(h.at("Second")->getComponent<BoxEnemy>()->Hitted);
    fight.ColliderOff();
}

// The crate sits in the middle of the fist's volume, so they overlap as soon as ColliderOn takes
// effect. What spares it is that it carries no projectile tag, not a missed contact.
TEST(Punch, OnlyThrownThingsAreHitAndTheVolumeComingOnMayHitAgain) {
    Fight h{armsRig(), projectile("Crate", {0, 1.6, 1}, "Untagged")};
    PlayerHitCollider& fist = *h.at("FPSController/Arms/Fist")->getComponent<PlayerHitCollider>();
    h.at("FPSController/Arms")->getComponent<FirstPersonFight>()->ColliderOn();
    h.frames(2);
    EXPECT_TRUE(fist.CanHit) << "an untagged thing is not a projectile";
    // Clearing CanHit by hand stands for a punch already spent. Without it the last check would
    // hold even if switching the object off and on did nothing.
    fist.CanHit = false;
    h.at("FPSController/Arms/Fist")->setActive(false);
    h.at("FPSController/Arms/Fist")->setActive(true);
    EXPECT_TRUE(fist.CanHit);
}

TEST(Boxes, APunchedBoxKillsTheDuckItMeetsAndBreaks) {
    // From z 1 the box has a little over 4 to fly to the front of the capsule at z 5.5, about 0.35
    // s at speed 12, so 0.6 s is enough. Its height of 1.2 is within the duck's 0 to 2.
    Fight h{gameManager(), standingDuck({0, 0, 6}), projectile("Box", {0, 1.2, 1}, "EnemyBullet", boxEnemy({{"Hitted", true}}))};
    BoxEnemy& box = *h.at("Box")->getComponent<BoxEnemy>();
    // Nothing punches the box in this scene, so the place of the punch is filled in by hand. From
    // z 0 to a contact near z 5 the direction is about 5 long in z; it is not normalised, or the
    // check for more than 3 could not pass.
    box.PosStart = {0, 1.2, 0};
    h.rb("Box").velocity = {0, 0, 12};
    h.seconds(0.6);
    BonusMuscleDuck& duck = *h.at("Duck")->getComponent<BonusMuscleDuck>();
    EXPECT_TRUE(duck.dead());
    EXPECT_GT(duck.DieDirection.z, 3) << "from where the player hit it to where it hit";
    EXPECT_EQ(h.count("Box"), 0);
    // Exactly one piece of debris is expected, although the box has two colliders that may both
    // meet the duck.
    EXPECT_EQ(h.count("Debris"), 1);
}

TEST(Boxes, WhatABoxDoesDependsOnItsTagAndWhatItMeets) {
    struct Case {
        const char* what;
        const char* tag;
        bool punched;
        const char* meets;
        bool breaks;
    };
    // To kill the player a box needs the PlayerBullet tag and no punch; the third row has the tag
    // but is punched, and fails on that alone. To kill a duck it must still be EnemyBullet, so a
    // punched box that has dropped to Throwing is harmless.
    const Case cases[] = {
        {"an unpunched box kills the player", "PlayerBullet", false, "FPSController", true},
        {"a slow box does not", "Throwing", false, "FPSController", false},
        {"a punched box does not", "PlayerBullet", true, "FPSController", false},
        {"an unpunched box leaves a duck alone", "PlayerBullet", false, "Duck", false},
        {"a punched box that slowed down leaves it alone", "Throwing", true, "Duck", false},
        {"a punched fast box kills it", "EnemyBullet", true, "Duck", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Box, duck and player start far apart, so the meeting comes from touch and not from the
        // physics.
        Fight h{gameManager(), armsRig(), standingDuck({5, 0, 5}),
                 projectile("Box", {-5, 5, -5}, c.tag, boxEnemy({{"Hitted", c.punched}}))};
        // The box is at rest, so the frame run by the constructor may already have turned its tag
        // into Throwing. The tag is put back right before the touch, with no frame in between.
        h.at("Box")->setTag(c.tag); // as its speed would have it
        h.touch("Box", c.meets);
        // One flag serves both checks, since in each row the box breaks exactly when the one it
        // meets dies.
        EXPECT_EQ(h.shown("Box"), !c.breaks);
        if (std::string(c.meets) == "FPSController") EXPECT_EQ(h.shown("FPSController/DieCam"), c.breaks) << "the player's explosion death";
        else EXPECT_EQ(h.at("Duck")->getComponent<BonusMuscleDuck>()->dead(), c.breaks);
    }
}

// The constructor has already used up one frame of the 2 s, and the 0.1 s left on either side of
// the limit absorbs it.
TEST(Boxes, AnUnbrokenBoxIsGoneAfterItsTime) {
    Fight h{projectile("Box", {0, 5, 0}, "Throwing", boxEnemy({{"TimeToDestroy", 2}}))};
    h.seconds(1.9);
    EXPECT_EQ(h.count("Box"), 1);
    h.seconds(0.2);
    EXPECT_EQ(h.count("Box"), 0);
}

// A fuse running out picks the player's blast even for a punched bomb; the enemy's blast comes
// from meeting a duck.
TEST(Bombs, TheFuseEndsInABlastForThePlayerWhereverItLiesPunchedOrNot) {
    for (bool punched : {false, true}) {
        SCOPED_TRACE(punched);
        Fight h{projectile("Bomb", {3, 5, 4}, "PlayerBullet", bomb({{"Timer", 2}, {"Hitted", punched}}))};
        h.seconds(1.9);
        EXPECT_EQ(h.count("BlastForPlayer"), 0);
        h.seconds(0.2);
        EXPECT_EQ(h.count("Bomb"), 0);
        ASSERT_EQ(h.count("BlastForPlayer"), 1);
        // The bomb has no gravity and hangs at (3, 5, 4) until it goes off. The three coordinates
        // differ, so a blast left at the origin or with swapped axes would fail.
        GameObject* blast = h.world().find("BlastForPlayer");
        EXPECT_LT(distance(blast->transform().position(), Vec3{3, 5, 4}), 0.01f);
        EXPECT_LT(angleBetween(blast->transform().rotation(), Quat::identity()), 0.01f) << "upright";
        EXPECT_EQ(h.world().log().count("ExplosePlayer"), 1);
    }
}

TEST(Bombs, OnlyAPunchedFastBombGoesOffOnADuckAndItsFuseGoesWithIt) {
    struct Case {
        const char* tag;
        bool goesOff;
    };
    // Hitted is false in all three cases, so the tag alone decides. It needs no setting again
    // before the touch, unlike the box's, because an unpunched bomb leaves its tag as it is.
    for (const Case& c : {Case{"EnemyBullet", true}, Case{"Throwing", false}, Case{"PlayerBullet", false}}) {
        SCOPED_TRACE(c.tag);
        Fight h{standingDuck({5, 0, 5}), projectile("Bomb", {-5, 5, -5}, c.tag, bomb({{"Timer", 1}, {"Hitted", false}}))};
        h.touch("Bomb", "Duck");
        EXPECT_EQ(h.count("BlastForEnemy"), c.goesOff ? 1 : 0);
        // 1.2 s runs past the 1 s fuse. A bomb that went off on the duck must not add a second
        // blast for the player, while the other two still end in theirs.
        h.seconds(1.2);
        EXPECT_EQ(h.count("BlastForPlayer"), c.goesOff ? 0 : 1) << "the fuse ends with the bomb";
    }
}

TEST(Explosion, ItThrowsBodiesUpAndOutAwayFromItsCentre) {
    struct Case {
        const char* what;
        Vec3 at;
        const char* tag;
        bool kinematic;
        int upLo, upHi, outLo, outHi; // impulse ranges, whole numbers
    };
    // The outward ranges are per unit of horizontal distance: 2 to 4 for a box 2 away means a
    // velocity in x of 4 to 8. A body straight above has no horizontal offset, so its outward part
    // is zero and only the lift remains.
    const Case cases[] = {
        {"a box beside it", {2, 0, 0}, "Untagged", false, 10, 19, 2, 4},
        {"a rag-doll bone, harder", {2, 0, 0}, "Bone", false, 25, 34, 5, 9},
        {"right above: only lifted", {0, 2, 0}, "Untagged", false, 10, 19, 0, 0},
        {"a kinematic body: not at all", {2, 0, 0}, "Untagged", true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The impulse is random within its range, so each case runs with six seeds, 7 to 12; fixed
        // seeds make a failure repeatable.
        for (int run = 0; run < 6; ++run) {
            // Blast and thing are both raised by 1, so the offset between them is exactly c.at.
            // Without gravity or drag, the velocity read a frame later is still what the impulse
            // gave.
            Fight h{{{"name", "Blast"}, {"tag", "ExplosionForEnemy"}, {"position", {0, 1, 0}},
                      {"components", {component("Explosion")}}},
                     {{"name", "Thing"}, {"tag", c.tag}, {"position", v3(c.at + Vec3{0, 1, 0})},
                      {"components", {component("SphereCollider", {{"radius", 0.2}}),
                                      body({{"mass", 1}, {"isKinematic", c.kinematic}, {"drag", 0}})}}}};
            // The seed must be set before the touch, which is when the explosion acts.
            h.world().random().reseed(uint64_t(run + 7));
            h.touch("Blast", "Thing");
            Explosion& e = *h.at("Blast")->getComponent<Explosion>();
            // The height difference is dropped and the length kept: (2, 0, 0) stays 2 long, and
            // (0, 2, 0) becomes zero. The direction is worked out for a kinematic body too, though
            // that body does not move.
            EXPECT_LT(distance(e.ImpulseDirection, Vec3{c.at.x, 0, c.at.z}), 1e-4f);
            h.frames(1);
            const Vec3 v = h.rb("Thing").velocity;
            // 1 kg: the impulse is the velocity; the outward part scales the unnormalised direction.
            const float out = c.at.x > 0 ? v.x / c.at.x : 0;
            EXPECT_GE(v.y, c.upLo - 0.5f);
            EXPECT_LE(v.y, c.upHi + 0.5f);
            EXPECT_GE(out, c.outLo - 0.2f);
            EXPECT_LE(out, c.outHi + 0.2f);
            EXPECT_NEAR(v.z, 0, 0.2f);
            // A zero direction gives no heading to turn to, so the facing is checked only where
            // there is a sideways push.
            if (c.at.x > 0 && !c.kinematic) {
                EXPECT_GT(dot(h.at("Blast")->transform().forward(), Vec3{1, 0, 0}), 0.99f) << "turned to look along the push";
            }
        }
    }
}

} // namespace
} // namespace vorgo::testing
