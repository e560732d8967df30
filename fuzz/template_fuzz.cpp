// A template file, as a scene's object names it and as it is spawned again.
#include <fstream>

#include "fuzz/fuzz_support.h"

using namespace vorgo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(fuzz::scratchContent() / "templates" / "fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto rt = fuzz::freshRuntime();
    nlohmann::json scene = {{"objects", {{{"name", "A"}, {"template", "templates/fuzz.json"}},
                                         {{"name", "B"}, {"template", "templates/fuzz.json"}}}}};
    if (rt->loadSceneJson(scene, "Fuzz", 1).empty()) rt->frames(3);
    return 0;
}
