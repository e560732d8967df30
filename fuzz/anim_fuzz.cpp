// An animation controller: read with its clips, then played on an object for a while.
#include "fuzz/fuzz_support.h"

using namespace vorgo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadError error;
    auto json = parseJsonText(fuzz::text(data, size), "anim/fuzz.json", error);
    if (!json) return 0;
    auto rt = fuzz::freshRuntime();
    nlohmann::json animator = {{"type", "Animator"}, {"controller", *json}};
    nlohmann::json scene = {{"objects", {{{"name", "Door"},
                                          {"components", {animator}},
                                          {"children", {{{"name", "Leaf"}}, {{"name", "Panel"}}}}}}}};
    if (!rt->loadSceneJson(scene, "Fuzz", 1).empty()) return 0;
    rt->frames(20);
    return 0;
}
