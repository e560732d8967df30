// An input script, fed frame by frame to a scene with a player-sized object and a floor.
#include <set>

#include "engine/app/input_script.h"
#include "fuzz/fuzz_support.h"

using namespace vorgo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadError error;
    auto json = parseJsonText(fuzz::text(data, size), "fuzz.json", error);
    if (!json) return 0;
    std::string why;
    auto script = InputScript::parse(*json, "fuzz.json", why);
    if (!script) return 0;
    auto rt = fuzz::freshRuntime();
    nlohmann::json scene = {{"objects",
                             {{{"name", "Floor"}, {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}},
                              {{"name", "Box"}, {"tag", "Player"}, {"position", {0, 2, 0}},
                               {"components", {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}}}}}}}};
    if (!rt->loadSceneJson(scene, "Fuzz", 1).empty()) return 0;
    // Only the frames that have events, at most a few dozen of them.
    std::set<long> frames;
    for (const ScriptEvent& e : script->events())
        if (frames.size() < 40) frames.insert(e.frame);
    for (long f : frames) {
        rt->input().beginFrame();
        script->apply(f, rt->world(), rt->input(), rt->ui());
        rt->frame(1.0f / 60);
    }
    return 0;
}
