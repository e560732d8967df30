// A frame of many walking ducks: each sets its walking parameters and plays a looping
// clip that keys two limbs, while its controller picks between idle and walk.
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace vorgo {
namespace {

// Times a frame in which many ducks have their parameters set and the world then steps once, and
// fits that time against the number of ducks. The JSON is parsed once, before timing, and all the
// animators share the resulting controller. Forward alone decides the transitions, while the two
// legs swing in opposite phase.
const nlohmann::json kWalker = {
    {"parameters", {{"Forward", "float"}, {"Turn", "float"}, {"OnGround", "bool"}}},
    {"states",
     {{{"name", "Idle"},
       {"transitions", {{{"to", "Walk"}, {"when", {{{"float", "Forward"}, {"greater", 0.1}}}}}}}},
      {{"name", "Walk"},
       {"loop", true},
       {"clip",
        {{"tracks",
          {{{"path", "LegL"},
            {"property", "rotation"},
            {"keys", {{0, {-30, 0, 0}}, {0.5, {30, 0, 0}}, {1, {-30, 0, 0}}}}},
           {{"path", "LegR"},
            {"property", "rotation"},
            {"keys", {{0, {30, 0, 0}}, {0.5, {-30, 0, 0}}, {1, {30, 0, 0}}}}}}}}},
       {"transitions", {{{"to", "Idle"}, {"when", {{{"float", "Forward"}, {"less", 0.1}}}}}}}}}}};

void BM_WalkingFrame(benchmark::State& state) {
    World world;
    auto controller = parseController(kWalker, "walker", {}).controller;
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* duck = world.createObject("Duck");
        // The child names match the clip's track paths, so the rotation keys have limbs to turn.
        world.createObject("LegL", duck);
        world.createObject("LegR", duck);
        auto* a = duck->addComponent<Animator>();
        a->controller = controller;
        animators.push_back(a);
    }
    int frame = 0;
    for (auto _ : state) {
        // Switches every 120 frames, two seconds of stepped time: frames 0 to 119 give 0.8, above
        // the 0.1 threshold, and 120 to 239 give 0, below it.
        float forward = (frame++ / 120) % 2 ? 0.0f : 0.8f;
        for (Animator* a : animators) {
            a->SetFloat("Forward", forward);
            // No transition reads Turn or OnGround; they add only the cost of setting them.
            a->SetFloat("Turn", 0.1f);
            a->SetBool("OnGround", true);
        }
        world.step(1.0f / 60);
    }
    // The linear fit requested at registration needs this count as its N.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkingFrame)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

} // namespace
} // namespace vorgo
