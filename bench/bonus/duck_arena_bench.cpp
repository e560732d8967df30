// Frame cost of the duck arena ("BonusLevel 2") at its worst, headless: `n` muscle and
// bomb ducks (one in four a bomb duck) round the player walking up and throwing, so that
// boxes and bombs are in flight all the time, and two rag dolls always settling (every
// 2.5 s one more duck drops in a corner; a rag doll lies 5 s). n = 4 is the clamp the
// arena's own timeline raises the limit to.
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/app/runtime.h"
#include "engine/input/input.h"
#include "game/bonus/BonusMuscleDuck.h"
#include "game/bonus/BoxDynamite.h"
#include "game/bonus/BoxEnemy.h"
#include "game/bonus/DuckControllerBonus.h"
#include "game/bonus/LittleDuckBonus.h"

namespace vorgo {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_DuckArenaWorstCase(benchmark::State& state) {
    const int n = int(state.range(0));
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    Runtime rt(std::move(opt));
    rt.loadBuildList();
    if (!rt.loadScene(rt.scenes().indexOf("BonusLevel 2")).empty()) {
        state.SkipWithError("the arena does not load");
        return;
    }
    World& w = rt.world();
    auto* controller = w.findPath("DuckController")->getComponent<DuckControllerBonus>();
    GameObject* player = w.findWithTag("Player");
    // The duck templates, as a little duck turns into them.
    GameObject* little = w.spawn(*controller->LittleDuck, {0, 0, 8}, Quat::identity());
    auto* turning = little ? little->getComponent<LittleDuckBonus>() : nullptr;
    if (!turning || !turning->TurnCharacter || !turning->BombDuck || !player) {
        state.SkipWithError("no duck templates");
        return;
    }
    const TemplateRef muscle = turning->TurnCharacter, bomber = turning->BombDuck;
    w.remove(little);
    rt.frame(kDt);

    int spawned = 0;
    auto spawnDuck = [&] {
        const float a = 2.4f * float(spawned) + 0.4f;
        const float r = 8.0f + float(spawned % 3);
        const Vec3 at = player->transform().position() + Vec3{r * std::sin(a), -1, r * std::cos(a)};
        w.spawn(*(spawned % 4 == 3 ? bomber : muscle), {at.x, 0, at.z}, Quat::euler(0, a * 57.3f + 180, 0));
        ++spawned;
    };
    for (int i = 0; i < n; ++i)
        spawnDuck();
    long frame = 0;
    auto runFrame = [&] {
        if (++frame % 150 == 0)
            if (GameObject* doll = w.spawn(*muscle, {-10, 0, -8}, Quat::identity())) {
                auto* d = doll->getComponent<BonusMuscleDuck>();
                d->DieDirection = {3, 0, 2};
                d->Die();
            }
        rt.input().beginFrame();
        rt.frame(kDt);
    };
    for (int i = 0; i < 8 * 60; ++i)
        runFrame(); // walked up and throwing, rag dolls down
    double boxes = 0, bombs = 0, dolls = 0;
    for (auto _ : state) {
        runFrame();
        boxes += double(w.findComponents<BoxEnemy>().size());
        bombs += double(w.findComponents<BoxDynamite>().size());
        for (BonusMuscleDuck* d : w.findComponents<BonusMuscleDuck>())
            dolls += d->dead();
    }
    const double frames = double(state.iterations());
    state.counters["ducks"] = n;
    state.counters["boxes"] = boxes / frames;
    state.counters["bombs"] = bombs / frames;
    state.counters["rag_dolls"] = dolls / frames;
    state.counters["per_duck_us"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DuckArenaWorstCase)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorgo
