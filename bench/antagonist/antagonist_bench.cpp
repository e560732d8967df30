// Frame cost of the cannon arena: 10 to 100 Vorgo copies chasing the player on the
// navigation mesh, headless. Each copy is brain, walking body, agent, rigid body,
// capsule and trigger volume, as the copy template has them.
#include <cmath>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "game/antagonist/AICharacterControl.h"
#include "game/antagonist/EnemySpawner.h"
#include "game/bonus/CannonPlayer.h"

namespace vorgo {
namespace {

using Json = nlohmann::json;
constexpr float kDt = 1.0f / 60.0f;

Json v3(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json block(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
    return {{"name", name},
            {"position", v3(x, y, z)},
            {"components", {{{"type", "BoxCollider"}, {"size", v3(sx, sy, sz)}}}}};
}

Json copy(int i, int n) {
    const float a = 6.2831853f * float(i) / float(n);
    const float r = 24 + float(i % 3);
    return {
        {"name", "Copy" + std::to_string(i)},
        {"tag", "Enemy"},
        {"position", v3(r * std::cos(a), 0, r * std::sin(a))},
        {"components",
         {{{"type", "NavMeshAgent"}, {"speed", 1}, {"stoppingDistance", 0.5}, {"radius", 0.4}},
          {{"type", "ThirdPersonCharacter"}, {"m_MoveSpeedMultiplier", 3}},
          {{"type", "AICharacterControl"}, {"ThisIsVorgo", false}, {"FastestSpeed", 1}},
          {{"type", "Rigidbody"}, {"freezeRotation", true}},
          {{"type", "CapsuleCollider"}, {"radius", 0.4}, {"height", 1.8}, {"center", v3(0, 0.9f, 0)}},
          {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}, {"center", v3(0, 0.9f, 0)}}}}};
}

Json arena(int n) {
    Json objects = {block("Floor", 0, -0.5f, 0, 70, 1, 70),
                    {{"name", "FPSController"},
                     {"tag", "Player"},
                     {"components",
                      {{{"type", "CharacterController"},
                        {"radius", 0.4},
                        {"height", 1.8},
                        {"center", v3(0, 0.9f, 0)}}}}}};
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            if (i || j) objects.push_back(block("Pillar", i * 10.0f + 3, 1.5f, j * 10.0f - 2, 1.2f, 3, 1.2f));
    for (int i = 0; i < n; ++i)
        objects.push_back(copy(i, n));
    return {{"objects", objects}};
}

void BM_CopiesChasingThePlayer(benchmark::State& state) {
    const int n = int(state.range(0));
    Runtime rt{RuntimeOptions{}};
    auto errors = rt.loadSceneJson(arena(n), "BonusLevel");
    if (!errors.empty()) {
        state.SkipWithError(errors.front().c_str());
        return;
    }
    World& w = rt.world();
    GameObject* player = w.find("FPSController");
    // As the arena's copies are set up: the player is their target from the start.
    for (auto* brain : w.findComponents<AICharacterControl>())
        brain->SetTarget(player);
    double t = 0;
    auto runFrame = [&] {
        t += kDt;
        player->transform().setPosition({12 * float(std::cos(t * 0.3)), 0, 12 * float(std::sin(t * 0.3))});
        rt.frame(kDt);
    };
    for (int i = 0; i < 120; ++i)
        runFrame(); // under way
    for (auto _ : state)
        runFrame();
    // They really are after him: their mean distance to him at the end.
    double gap = 0;
    for (auto* brain : w.findComponents<AICharacterControl>())
        gap += distance(brain->transform().position(), player->transform().position());
    state.counters["copies"] = n;
    state.counters["mean_gap_m"] = gap / n;
    state.counters["per_copy_us"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CopiesChasingThePlayer)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The game's own arena as it is played: onto the start plate, then the spawner's room
// held at `n` copies while the cannon fires twice a second. The player runs a ring round
// the stand, faster than they walk, so that the run goes on.
void BM_CannonArenaPlayed(benchmark::State& state) {
    const int n = int(state.range(0));
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    Runtime rt(std::move(opt));
    rt.loadBuildList();
    if (!rt.loadScene(rt.scenes().indexOf("BonusLevel")).empty()) {
        state.SkipWithError("the arena does not load");
        return;
    }
    World& w = rt.world();
    rt.input().setAxis("Vertical", 1);
    rt.frames(60, kDt);
    rt.input().clearAxis("Vertical");
    auto* spawner = w.findPath("EnemySpawner")->getComponent<EnemySpawner>();
    auto* cannon = w.findPath("FPSController/Cannon/Gunner")->getComponent<CannonPlayer>();
    GameObject* player = w.findWithTag("Player");
    if (!spawner || !cannon || !player || !spawner->gameObject().activeInHierarchy()) {
        state.SkipWithError("the run did not start");
        return;
    }
    spawner->MaxMaxEnemies = n;
    spawner->maxEnemies = float(n);
    double t = 0;
    long frame = 0;
    auto runFrame = [&] {
        t += kDt;
        player->transform().setPosition({13 * float(std::cos(t * 0.3)), 1, 13 * float(std::sin(t * 0.3))});
        if (++frame % 30 == 0) cannon->Shoot();
        rt.input().beginFrame();
        rt.frame(kDt);
    };
    for (int i = 0; i < 15 * 60; ++i)
        runFrame(); // filled up
    for (auto _ : state)
        runFrame();
    double gap = 0;
    auto brains = w.findComponents<AICharacterControl>();
    for (auto* brain : brains)
        gap += distance(brain->transform().position(), player->transform().position());
    state.counters["copies"] = double(brains.size());
    state.counters["mean_gap_m"] = brains.empty() ? 0 : gap / double(brains.size());
}
BENCHMARK(BM_CannonArenaPlayed)->Arg(8)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorgo
