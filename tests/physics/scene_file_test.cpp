// The physics components as scene files name them, and the runtime that runs them.
#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/core/reflect.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

namespace vorgo {
namespace {

using nlohmann::json;

// Parses one scene that uses the physics components by their file names, checks the loaded fields
// before a frame has run, then lets the runtime simulate it.
TEST(PhysicsSceneFile, ComponentsLoadWithTheirFieldsAndRunInTheRuntime) {
    RuntimeOptions opt;
    Runtime rt(std::move(opt));
    json scene = json::parse(R"({
      "objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "position": [0, 3, 0], "layer": 4,
         "components": [
           {"type": "BoxCollider", "center": [0, 0.25, 0], "size": [1, 0.5, 1]},
           {"type": "Rigidbody", "mass": 2.5, "drag": 0.1, "angularDrag": 0.2, "useGravity": true,
            "isKinematic": false, "freezeRotation": true, "collisionDetectionMode": "Continuous"},
           {"type": "ConstantForce", "force": [0, 0, 0], "relativeTorque": [0, 0, 0]}]},
        {"name": "Zone", "components": [
           {"type": "SphereCollider", "isTrigger": true, "radius": 2},
           {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2, "enabled": false}]},
        {"name": "Hill", "position": [30, 0, 0], "components": [
           {"type": "TerrainCollider", "size": [10, 2, 10], "resolution": 2, "heights": [0, 1, 0, 1]}]},
        {"name": "Player", "position": [-5, 0, 0], "components": [
           {"type": "CharacterController", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
            "stepOffset": 0.35, "slopeLimit": 50, "skinWidth": 0.05, "minMoveDistance": 0}]}
      ]})");
    auto errors = rt.loadSceneJson(scene, "Test");
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    World& w = rt.world();
    auto* rb = w.find("Crate")->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 2.5f);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    EXPECT_TRUE(w.find("Zone")->getComponent<SphereCollider>()->isTrigger);
    // "enabled" is read from the same JSON object as the collider's own fields.
    EXPECT_FALSE(w.find("Zone")->getComponent<CapsuleCollider>()->enabled());
    auto* cc = w.find("Player")->getComponent<CharacterController>();
    // 0.35 has no exact binary form; equality asks that the JSON number ends as the same float as
    // the literal.
    EXPECT_EQ(cc->stepOffset, 0.35f);
    EXPECT_EQ(cc->center, Vec3(0, 0.9f, 0));
    // Two samples, 0 and 1, span the 10 m along x. x = 35 is halfway, so 0.5 times the height of 2
    // gives 1.
    EXPECT_EQ(w.find("Hill")->getComponent<TerrainCollider>()->SampleHeight({35, 0, 0}), 1.0f);

    // The navigation mesh was baked from the static colliders (the floor, the hill).
    EXPECT_TRUE(rt.nav().mesh());

    rt.frames(120); // two seconds at 60 frames a second
    // Resting on the floor: its box sits 0.25 above its position.
    EXPECT_NEAR(w.find("Crate")->transform().position().y, 0, 0.03f);
    EXPECT_EQ(PhysicsSystem::of(w), &rt.physics());
    // The ray runs from x = -8 to -3 and meets the capsule near -5.4. It stops short of the zone's
    // sphere, which begins at -2, so that can't be what it hits.
    EXPECT_TRUE(rt.physics().raycast({-8, 1, 0}, {1, 0, 0}, 5).has_value()); // the player's capsule
}

// A minimal component whose one field is a LayerMask, there to reach the reflected setter
// directly.
struct Sight : Component {
    LayerMask IgnoreRaycast = 0;
};
// Runs at start-up, before the tests. The object is kept because its info is how the test finds
// the field.
const Registration sightReg =
    registerComponent<Sight>("TestSight", [](auto& t) { t.field("IgnoreRaycast", &Sight::IgnoreRaycast); });

TEST(PhysicsSceneFile, LayerMasksReadAsBitsOrAsLayerNumbers) {
    // The setter wants a context, but a mask refers to no object or template, so one that resolves
    // nothing will do.
    struct NoContext : BindContext {
        GameObject* resolveObject(std::string_view, std::string&) const override { return nullptr; }
        TemplateRef loadTemplate(std::string_view, std::string&) const override { return nullptr; }
    } ctx;
    Sight s;
    const FieldInfo* f = sightReg.info->field("IgnoreRaycast");
    ASSERT_NE(f, nullptr);
    // set returns something true when it refuses a value, so EXPECT_FALSE marks success. -1 sets
    // all 32 bits, which is the mask of all layers.
    EXPECT_FALSE(f->set(s, json(-1), ctx));
    EXPECT_EQ(s.IgnoreRaycast, kAllLayers);
    EXPECT_FALSE(f->set(s, json::parse("[2, 8]"), ctx));
    // A list names layers and a number is the mask itself: layers 2 and 8 give 4 + 256, the 260
    // set below.
    EXPECT_EQ(s.IgnoreRaycast, layerBit(2) | layerBit(8));
    EXPECT_FALSE(f->set(s, json(260), ctx));
    EXPECT_EQ(s.IgnoreRaycast, 260u);
    // Layers go from 0 to 31, one for each bit, so 32 is refused, and so is a word.
    EXPECT_TRUE(f->set(s, json::parse("[32]"), ctx));
    EXPECT_TRUE(f->set(s, json("all"), ctx));
}

} // namespace
} // namespace vorgo
