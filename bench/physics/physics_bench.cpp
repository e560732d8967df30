// What the physics costs a frame in an arena of capsules chasing one point, as the cannon
// arena's copies of Vorgo do: as bodies pushed along, and as character controllers.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace vorgo;

// Steers its capsule towards the middle every physics step.
struct Chaser : Component {
    Rigidbody* body = nullptr;
    CharacterController* controller = nullptr;
    void onPhysicsStep() override {
        Vec3 to = Vec3{0, 0, 0} - transform().position();
        to.y = 0;
        Vec3 dir = to.normalized() * 3.0f;
        if (body) {
            body->velocity = {dir.x, body->velocity.y, dir.z};
        } else if (controller) {
            float dt = world().time().deltaTime;
            controller->Move(Vec3{dir.x, -2, dir.z} * dt);
        }
    }
};

struct Arena {
    World world;
    PhysicsSystem physics{world};

    explicit Arena(int count, bool controllers) {
        GameObject* floor = world.createObject("Floor");
        floor->transform().setPosition({0, -0.5f, 0});
        addRegistered<BoxCollider>(*floor)->size = {80, 1, 80};
        for (int side = 0; side < 4; ++side) {
            GameObject* wall = world.createObject("Wall");
            float a = side * 90.0f * kDeg2Rad;
            wall->transform().setPosition({std::sin(a) * 30, 2, std::cos(a) * 30});
            wall->transform().setRotation(Quat::euler(0, side * 90.0f, 0));
            addRegistered<BoxCollider>(*wall)->size = {60, 4, 1};
        }
        // A trigger at the middle, like the arena's capture zone.
        GameObject* zone = world.createObject("Zone");
        auto* z = addRegistered<SphereCollider>(*zone);
        z->radius = 3;
        z->isTrigger = true;
        for (int i = 0; i < count; ++i) {
            GameObject* o = world.createObject("Vorgo");
            float a = float(i) * 2.39996f; // golden angle: an even spread
            float r = 8 + 18 * std::sqrt(float(i) / float(count));
            o->transform().setPosition({std::sin(a) * r, 0.1f, std::cos(a) * r});
            auto* chaser = o->addComponent<Chaser>();
            if (controllers) {
                auto* cc = addRegistered<CharacterController>(*o);
                cc->radius = 0.4f;
                cc->height = 1.8f;
                cc->center = {0, 0.9f, 0};
                chaser->controller = cc;
            } else {
                auto* cap = addRegistered<CapsuleCollider>(*o);
                cap->radius = 0.4f;
                cap->height = 1.8f;
                cap->center = {0, 0.9f, 0};
                auto* rb = addRegistered<Rigidbody>(*o);
                rb->freezeRotation = true;
                chaser->body = rb;
            }
        }
        // Past the start: the crowd is on the move.
        for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    }
};

void frames(benchmark::State& state, bool controllers) {
    Arena arena(int(state.range(0)), controllers);
    for (auto _ : state) arena.world.step(1.0f / 60);
    state.SetComplexityN(state.range(0));
}

void BM_CapsuleBodies(benchmark::State& state) { frames(state, false); }
void BM_CapsuleControllers(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_CapsuleBodies)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_CapsuleControllers)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond)->Complexity();

// A sight ray across the crowd, once per frame per copy in the arena.
void BM_RaycastThroughCrowd(benchmark::State& state) {
    Arena arena(100, false);
    int i = 0;
    for (auto _ : state) {
        float a = float(i++) * 0.1f;
        benchmark::DoNotOptimize(arena.physics.raycast({0, 1, 0}, {std::sin(a), 0, std::cos(a)}, 40));
    }
}
BENCHMARK(BM_RaycastThroughCrowd);

// A story scene's worth of static level: walls and props nested in groups, nothing moving.
void BM_StaticLevelStep(benchmark::State& state) {
    World world;
    PhysicsSystem physics(world);
    for (int g = 0; g < int(state.range(0)) / 10; ++g) {
        GameObject* house = world.createObject("House");
        house->transform().setPosition({float(g) * 12, 0, 0});
        GameObject* floor = world.createObject("Floor", house);
        GameObject* room = world.createObject("Room", floor);
        for (int i = 0; i < 10; ++i) {
            GameObject* wall = world.createObject("Wall", room);
            wall->transform().setLocalPosition({float(i), 1, 0});
            addRegistered<BoxCollider>(*wall)->size = {1, 2, 0.2f};
        }
    }
    for (int i = 0; i < 5; ++i) world.step(1.0f / 60);
    for (auto _ : state) world.step(0.02f);
}
BENCHMARK(BM_StaticLevelStep)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

// One physics step with 200 loose boxes dropped in a heap on a floor: many contacts.
// Arg 1 keeps them awake, as after an explosion; arg 0 lets the heap settle and sleep.
void BM_Step200Boxes(benchmark::State& state) {
    World world;
    PhysicsSystem physics{world};
    GameObject* floor = world.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    addRegistered<BoxCollider>(*floor)->size = {40, 1, 40};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = world.createObject("Box");
        o->transform().setPosition({float(i % 10) * 0.8f - 4, 0.5f + float(i / 50) * 0.7f, float(i / 10 % 5) * 0.8f - 2});
        addRegistered<BoxCollider>(*o)->size = {0.5f, 0.5f, 0.5f};
        bodies.push_back(addRegistered<Rigidbody>(*o));
    }
    const bool awake = state.range(0) != 0;
    for (int i = 0; i < (awake ? 30 : 600); ++i) world.step(1.0f / 60);
    const float step = world.time().fixedDeltaTime;
    for (auto _ : state) {
        if (awake)
            for (Rigidbody* b : bodies) b->WakeUp();
        world.step(step);
    }
}
BENCHMARK(BM_Step200Boxes)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
