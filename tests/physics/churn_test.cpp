// Colliders, bodies and controllers switched, moved, remade and removed at random while
// they touch: every enter is followed by stays and at most one exit, nothing is told of a
// pair it never entered, and nothing is touched after it has gone (the sanitizer build).
#include <map>
#include <random>

#include "scene_fixture.h"

namespace vorgo {
namespace {

using test::PhysicsScene;

// Checks the order of what one object hears, pair by pair.
struct PairChecker : Component {
    std::map<std::string, bool> inside;
    int* events = nullptr;
    void hear(const std::string& what, const std::string& other) {
        ++*events;
        bool& in = inside[other];
        if (what == "enter") {
            if (in) ADD_FAILURE() << gameObject().name() << " entered " << other << " twice";
            in = true;
        } else if (!in) {
            ADD_FAILURE() << gameObject().name() << " got " << what << " from " << other << " outside";
        } else if (what == "exit") {
            in = false;
        }
    }
    void onTriggerEnter(Collider& c) override { hear("enter", c.gameObject().name()); }
    void onTriggerStay(Collider& c) override { hear("stay", c.gameObject().name()); }
    void onTriggerExit(Collider& c) override { hear("exit", c.gameObject().name()); }
    // An inactive object hears no exits: like a game component, forget on the way out.
    void onDeactivate() override { inside.clear(); }
};

// Now and then switches off what it meets, from inside the event.
struct Spoiler : Component {
    std::mt19937* rng = nullptr;
    void onTriggerEnter(Collider& c) override {
        if ((*rng)() % 4 == 0) c.setEnabled(false);
    }
};

class Churn : public PhysicsScene, public ::testing::WithParamInterface<unsigned> {};

TEST_P(Churn, KeepsEveryPairInOrder) {
    std::mt19937 rng(GetParam());
    int events = 0;
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int made = 0;
    auto make = [&]() {
        GameObject* o = object(("o" + std::to_string(made++)).c_str(), {uniform(-2, 2), uniform(0, 2), uniform(-2, 2)});
        switch (rng() % 4) {
        case 0: box(o, {1, 1, 1}, true); break;
        case 1: box(o, {0.8f, 0.8f, 0.8f}); body(o)->useGravity = false; break;
        case 2: addRegistered<SphereCollider>(*o)->isTrigger = rng() % 2; body(o, true); break;
        case 3: addRegistered<CharacterController>(*o)->height = 1; break;
        }
        o->addComponent<PairChecker>()->events = &events;
        if (rng() % 3 == 0) o->addComponent<Spoiler>()->rng = &rng;
        return o;
    };
    std::vector<ObjectRef> objects;
    for (int i = 0; i < 14; ++i) objects.push_back(make()->ref());

    for (int frame = 0; frame < 600; ++frame) {
        for (int k = 0; k < 3; ++k) {
            GameObject* o = objects[rng() % objects.size()].get();
            if (!o || o->isRemoving()) continue;
            Collider* c = o->getComponent<Collider>();
            switch (rng() % 8) {
            case 0: o->setActive(!o->activeSelf()); break;
            case 1: c->setEnabled(!c->enabled()); break;
            case 2:
            case 3: o->transform().setPosition({uniform(-2, 2), uniform(0, 2), uniform(-2, 2)}); break;
            case 4: c->isTrigger = !c->isTrigger; break;
            case 5:
                if (auto* rb = o->getComponent<Rigidbody>()) rb->isKinematic = !rb->isKinematic;
                break;
            case 6:
                world.remove(o);
                objects.push_back(make()->ref());
                break;
            case 7:
                if (auto* rb = o->getComponent<Rigidbody>()) world.remove(rb);
                else if (!o->getComponent<CharacterController>()) body(o, rng() % 2)->useGravity = false;
                break;
            }
        }
        if (auto* cc = objects[rng() % objects.size()].get(); cc && cc->getComponent<CharacterController>())
            cc->getComponent<CharacterController>()->Move({uniform(-0.2f, 0.2f), 0, uniform(-0.2f, 0.2f)});
        world.step(0.02f);
    }
    EXPECT_GT(events, 300); // or the run proves little
}

INSTANTIATE_TEST_SUITE_P(Seeds, Churn, ::testing::Values(7u, 11u, 23u, 99u, 1234u));

} // namespace
} // namespace vorgo
