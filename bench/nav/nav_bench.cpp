// Crowd cost of ducks chasing one moving target, and bake time of levels.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_static_box.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_world.h"

namespace vorgo {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// 60 m x 60 m with pillars on a grid and a few long walls.
NavGeometry arena() {
    NavGeometry g;
    g.addFloor(-30, -30, 30, 30);
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            if (i != 0 || j != 0) g.addBox({i * 10.0f + 3, 1.5f, j * 10.0f - 2}, {0.6f, 1.5f, 0.6f});
    g.addBox({-15, 1, 0}, {0.3f, 1, 8});
    g.addBox({15, 1, 0}, {0.3f, 1, 8});
    g.addBox({0, 1, 18}, {8, 1, 0.3f});
    return g;
}

// A house of four rooms off a hall, furniture, and the garden around it, as boxes
// (centre, half size). Doors are 2 m wide: with the 0.6 m agent radius anything under
// 1.8 m is closed at some alignments of the voxel grid.
struct Box {
    Vec3 center, half;
};

std::vector<Box> houseBoxes() {
    std::vector<Box> b;
    b.push_back({{0, -0.1f, 0}, {20, 0.1f, 20}});  // the ground
    const float h = 1.4f, t = 0.1f, door = 2.0f;  // half height and half thickness of walls
    auto wallX = [&](float z, float x0, float x1) { b.push_back({{(x0 + x1) / 2, h, z}, {(x1 - x0) / 2, h, t}}); };
    auto wallZ = [&](float x, float z0, float z1) { b.push_back({{x, h, (z0 + z1) / 2}, {t, h, (z1 - z0) / 2}}); };
    auto doorX = [&](float z, float x0, float x1, float at) {
        wallX(z, x0, at - door / 2);
        wallX(z, at + door / 2, x1);
    };
    auto doorZ = [&](float x, float z0, float z1, float at) {
        wallZ(x, z0, at - door / 2);
        wallZ(x, at + door / 2, z1);
    };
    // Outer walls of an 18 m x 14 m house, the front door on the south side.
    doorX(-7, -9, 9, 0);
    wallX(7, -9, 9);
    wallZ(-9, -7, 7);
    wallZ(9, -7, 7);
    // A hall along x = 0, two rooms either side, every room with a door.
    doorZ(-1.5f, -7, 0, -3.5f);
    doorZ(-1.5f, 0, 7, 3.5f);
    doorZ(1.5f, -7, 0, -3.5f);
    doorZ(1.5f, 0, 7, 3.5f);
    doorX(0, -9, -1.5f, -5);
    wallX(0, 1.5f, 9);
    // Furniture: beds, tables, wardrobes.
    b.push_back({{-6, 0.3f, -5}, {1, 0.3f, 1.5f}});
    b.push_back({{5, 0.4f, 3}, {0.8f, 0.4f, 0.8f}});
    b.push_back({{-7.5f, 1, 5.5f}, {0.8f, 1, 0.4f}});
    b.push_back({{7.5f, 1, -5.5f}, {0.4f, 1, 0.8f}});
    b.push_back({{-4, 0.4f, 4}, {0.6f, 0.4f, 1}});
    // A shed in the garden.
    b.push_back({{14, 1.2f, 12}, {2, 1.2f, 2}});
    return b;
}

NavGeometry house() {
    NavGeometry g;
    for (const Box& b : houseBoxes()) g.addBox(b.center, b.half);
    return g;
}

std::shared_ptr<const NavMesh> bakeOrDie(const NavGeometry& g, benchmark::State& state) {
    NavBakeResult r = bakeNavMesh(g);
    if (!r) state.SkipWithError(r.error.c_str());
    return r.mesh;
}

void BM_ChaseStep(benchmark::State& state) {
    auto mesh = bakeOrDie(arena(), state);
    if (!mesh) return;
    NavWorld world(mesh);
    const int n = int(state.range(0));
    std::vector<NavAgentId> ducks;
    NavAgentParams params;
    params.speed = 4;
    params.stoppingDistance = 1;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        const float r = 22.0f + float(i % 3);
        ducks.push_back(world.addAgent({r * std::cos(a), 0, r * std::sin(a)}, params));
    }
    int frame = 0;
    Vec3 target;
    auto advance = [&] {
        const float t = float(frame++) * kDt;
        target = {10 * std::cos(t * 0.2f), 0, 10 * std::sin(t * 0.2f)};
        for (NavAgentId d : ducks) world.setDestination(d, target);
        world.step(kDt);
    };
    for (int i = 0; i < 120; ++i) advance();  // past the first plans
    for (auto _ : state) advance();
    // How close the pack got: shows the ducks really chase rather than stall.
    float gap = 0;
    for (NavAgentId d : ducks) gap += distance(world.position(d), target);
    state.counters["mean_gap_m"] = gap / float(n);
    state.counters["us_per_agent"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ChaseStep)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_BakeHouse(benchmark::State& state) {
    const NavGeometry g = house();
    for (auto _ : state) {
        NavBakeResult r = bakeNavMesh(g);
        if (!r) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.mesh);
        state.counters["polygons"] = r.mesh->polygonCount();
    }
}
BENCHMARK(BM_BakeHouse)->Unit(benchmark::kMillisecond);

void BM_BakeArena(benchmark::State& state) {
    const NavGeometry g = arena();
    for (auto _ : state) {
        NavBakeResult r = bakeNavMesh(g);
        benchmark::DoNotOptimize(r.mesh);
    }
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

void BM_PathAcrossHouse(benchmark::State& state) {
    auto mesh = bakeOrDie(house(), state);
    if (!mesh) return;
    NavQuery q(mesh);
    // From the back of the north-east room out of the front door to the garden.
    const Vec3 from{6, 0, 5}, to{-14, 0, -16};
    if (q.findPath(from, to).status != NavPathStatus::Complete) state.SkipWithError("house is not connected");
    for (auto _ : state) benchmark::DoNotOptimize(q.findPath(from, to));
}
BENCHMARK(BM_PathAcrossHouse)->Unit(benchmark::kMicrosecond);

// What a chasing duck's brain does each frame: send the agent to the target, then walk
// with its desired velocity while farther than the stopping distance.
class Chaser : public Component {
public:
    NavMeshAgent* agent = nullptr;
    GameObject* target = nullptr;
    Vec3 move{};
    void onFrame() override {
        agent->setDestination(target->transform().position());
        move = agent->remainingDistance() > agent->stoppingDistance ? agent->desiredVelocity() : Vec3{};
        benchmark::DoNotOptimize(move);
    }
};

// One frame of a world with n agents on the arena chasing a target that circles:
// the brain steps, the crowd, and writing the poses back.
void BM_WorldChaseFrame(benchmark::State& state) {
    World world;
    NavSystem nav(world);
    nav.clearSources();
    nav.addSource([](World&) { return arena(); });
    if (!nav.bake()) {
        state.SkipWithError("arena did not bake");
        return;
    }
    const int n = int(state.range(0));
    GameObject* target = world.createObject("Player");
    for (int i = 0; i < n; ++i) {
        GameObject* o = world.createObject("Duck");
        const float a = 6.2831853f * float(i) / float(n);
        const float r = 22.0f + float(i % 3);
        o->transform().setPosition({r * std::cos(a), 0, r * std::sin(a)});
        auto* agent = addRegistered<NavMeshAgent>(*o);
        agent->speed = 4;
        agent->stoppingDistance = 1;
        auto* c = o->addComponent<Chaser>();
        c->agent = agent;
        c->target = target;
    }
    int frame = 0;
    auto advance = [&] {
        const float t = float(frame++) * kDt;
        target->transform().setPosition({10 * std::cos(t * 0.2f), 0, 10 * std::sin(t * 0.2f)});
        world.step(kDt);
    };
    for (int i = 0; i < 120; ++i) advance();  // past the first plans
    for (auto _ : state) advance();
    float gap = 0;
    for (auto* a : world.findComponents<NavMeshAgent>()) gap += distance(a->transform().position(), target->transform().position());
    state.counters["mean_gap_m"] = gap / float(n);
    state.counters["us_per_agent"] = benchmark::Counter(double(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_WorldChaseFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The bake at scene load: the house as NavStaticBox objects, collected and baked
// (arg 0), or found in the cache as on a restart of the scene (arg 1).
void BM_SceneBakeHouse(benchmark::State& state) {
    World world;
    NavSystem nav(world);
    for (const Box& b : houseBoxes()) {
        GameObject* o = world.createObject("Box");
        o->transform().setPosition(b.center);
        auto* box = addRegistered<NavStaticBox>(*o);
        box->size = b.half * 2.0f;
    }
    const bool cached = state.range(0) != 0;
    for (auto _ : state) {
        if (!cached) nav.cache().clearMemory();
        if (!nav.bake()) {
            state.SkipWithError("house did not bake");
            break;
        }
    }
    if (nav.mesh()) state.counters["polygons"] = nav.mesh()->polygonCount();
}
BENCHMARK(BM_SceneBakeHouse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorgo
