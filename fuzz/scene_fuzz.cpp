// A scene file: read, checked, built, baked, started and run for a few frames.
#include "fuzz/fuzz_support.h"

using namespace vorgo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadError error;
    auto json = parseJsonText(fuzz::text(data, size), "scenes/Fuzz.json", error);
    if (!json) return 0;
    auto rt = fuzz::freshRuntime();
    if (rt->loadSceneJson(*json, "Fuzz", 1).empty()) rt->frames(3);
    return 0;
}
