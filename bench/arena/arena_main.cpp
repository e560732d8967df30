// The arena workload that we compare with the peer engine (tools/arena-vs-peer.sh): a
// 100 m floor, loose 0.5 m boxes in a 20 x 20 grid round the middle (layers of 400), and
// copies of the cannon arena's Vorgo chasing a target that circles the middle at 20 m,
// 0.01 rad a frame, at 60 physics steps a second. Headless, one thread.
//
//   bench_arena [--bodies B] [--agents A] [--frames F]   (or BODIES, AGENTS, FRAMES)
//
// Prints `vorgo bodies=B agents=A frames=F ms_per_frame=X` (wall time of the F frames,
// after the load), then where the boxes and copies got to, so a broken run shows.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/physics/rigidbody.h"
#include "game/antagonist/AICharacterControl.h"

namespace {

using namespace vorgo;
using Json = nlohmann::json;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

Json v3(float x, float y, float z) { return Json::array({x, y, z}); }

Json arena(int bodies, int agents) {
    Json objects = Json::array();
    objects.push_back({{"name", "Floor"},
                       {"position", v3(0, -1, 0)},
                       {"components", {{{"type", "BoxCollider"}, {"size", v3(100, 2, 100)}}}}});
    // The copies' target; tagged as the player, whom they chase in the arena.
    objects.push_back({{"name", "Target"}, {"tag", "Player"}, {"position", v3(20, 0, 0)}});
    for (int i = 0; i < bodies; ++i) {
        const float x = float(i % 20 - 10), y = 0.5f + 0.6f * float(i / 400), z = float((i / 20) % 20 - 10);
        objects.push_back({{"name", "Box" + std::to_string(i)},
                           {"position", v3(x, y, z)},
                           {"components",
                            {{{"type", "BoxCollider"}, {"size", v3(0.5f, 0.5f, 0.5f)}},
                             {{"type", "Rigidbody"}, {"mass", 1}}}}});
    }
    for (int i = 0; i < agents; ++i) {
        // The first hundred on an 8 m grid, the second hundred between them.
        const float x = i < 100 ? -40.0f + float(i % 10) * 8 : -36.0f + float(i % 10) * 8;
        const float z = i < 100 ? -40.0f + float(i / 10) * 8 : -36.0f + float((i - 100) / 10) * 8;
        objects.push_back({{"name", "Copy" + std::to_string(i)},
                           {"template", "templates/vorgo/bonus_vorgo.json"},
                           {"position", v3(x, 0, z)}});
    }
    Json nav = {{"agentHeight", 2.0}, {"agentRadius", 0.5}, {"agentMaxClimb", 0.4}, {"agentMaxSlope", 45},
                {"cellSize", 0.25}, {"cellHeight", 0.1}};
    return {{"settings", {{"navigation", nav}}}, {"objects", objects}};
}

} // namespace

int main(int argc, char** argv) {
    int bodies = envInt("BODIES", 200), agents = envInt("AGENTS", 100), frames = envInt("FRAMES", 600);
    for (int i = 1; i + 1 < argc; i += 2) {
        const int v = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--bodies")) bodies = v;
        else if (!std::strcmp(argv[i], "--agents")) agents = v;
        else if (!std::strcmp(argv[i], "--frames")) frames = v;
        else {
            std::fprintf(stderr, "bench_arena: unknown option %s (--bodies, --agents, --frames)\n", argv[i]);
            return 2;
        }
    }
    if (bodies < 0 || agents < 0 || agents > 200 || frames <= 0) {
        std::fprintf(stderr, "bench_arena: bodies >= 0, agents 0..200, frames > 0\n");
        return 2;
    }

    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    Runtime rt(std::move(opt));
    rt.world().time().fixedDeltaTime = 1.0f / 60;
    // The copies react to the cannon arena by name: they chase and never give up there.
    auto errors = rt.loadSceneJson(arena(bodies, agents), "BonusLevel");
    if (!errors.empty()) {
        std::fprintf(stderr, "bench_arena: %s\n", errors.front().c_str());
        return 1;
    }
    World& w = rt.world();
    GameObject* target = w.find("Target");
    constexpr float kDt = 1.0f / 60;

    const auto start = std::chrono::steady_clock::now();
    for (int f = 1; f <= frames; ++f) {
        const float a = float(f) * 0.01f;
        target->transform().setPosition({20 * std::cos(a), 0, 20 * std::sin(a)});
        rt.input().beginFrame();
        rt.frame(kDt);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("vorgo bodies=%d agents=%d frames=%d ms_per_frame=%.3f\n", bodies, agents, frames, ms / frames);

    // What became of them: the copies' mean distance to the target, boxes awake.
    double gap = 0;
    auto brains = w.findComponents<AICharacterControl>();
    for (auto* b : brains) gap += distance(b->transform().position(), target->transform().position());
    int awake = 0;
    for (auto* rb : w.findComponents<Rigidbody>())
        if (!rb->isKinematic && !rb->IsSleeping()) ++awake;
    std::fprintf(stderr, "copies=%zu mean_gap_m=%.1f bodies_awake=%d\n", brains.size(),
                 brains.empty() ? 0.0 : gap / double(brains.size()), awake);
    return 0;
}
