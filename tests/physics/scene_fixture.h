// A world with the physics system, builders for objects with physics components, and a
// component that writes down the events it is sent.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace vorgo::test {

// Enters, exits and hits as "enter Name" lines in order; stays counted per name.
struct Recorder : Component {
    std::vector<std::string> log;
    // Counted by name, so objects that share a name share a count. A name never heard has no entry
    // until a test asks for it with [].
    std::map<std::string, int> stays;
    // Filled together with the "hit" lines, so entry n belongs to the n-th hit; an exit adds
    // nothing here.
    std::vector<Collision> collisions;
    std::vector<ControllerColliderHit> hits;
    void onTriggerEnter(Collider& c) override { log.push_back("enter " + c.gameObject().name()); }
    void onTriggerStay(Collider& c) override { ++stays[c.gameObject().name()]; }
    void onTriggerExit(Collider& c) override { log.push_back("exit " + c.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override {
        log.push_back("hit " + c.gameObject->name());
        collisions.push_back(c);
    }
    void onCollisionExit(const Collision& c) override { log.push_back("unhit " + c.gameObject->name()); }
    void onControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
};

class PhysicsScene : public ::testing::Test {
protected:
    World world;
    // Takes the world by reference, so it must be declared after it: members are built in this
    // order and destroyed in reverse.
    PhysicsSystem physics{world};

    GameObject* object(const char* name, Vec3 pos, int layer = 0) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(pos);
        o->setLayer(layer);
        return o;
    }
    BoxCollider* box(GameObject* o, Vec3 size, bool trigger = false) {
        auto* b = addRegistered<BoxCollider>(*o);
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // Static only in that it gets no Rigidbody; a test can still move it or call body() on it.
    GameObject* staticBox(const char* name, Vec3 pos, Vec3 size, bool trigger = false, int layer = 0) {
        GameObject* o = object(name, pos, layer);
        box(o, size, trigger);
        return o;
    }
    // Top face at y = 0.
    GameObject* floor() { return staticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    Rigidbody* body(GameObject* o, bool kinematic = false) {
        auto* rb = addRegistered<Rigidbody>(*o);
        rb->isKinematic = kinematic;
        return rb;
    }
    // Added by its C++ type, since Recorder is not registered under a name as the engine's
    // components are.
    Recorder* recorder(GameObject* o) { return o->addComponent<Recorder>(); }
    void steps(int n) {
        // Each call is one frame of 0.02 s holding one fixed step, so 50 steps make a second.
        // Tests that count stays per step depend on this.
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }
};

} // namespace vorgo::test
