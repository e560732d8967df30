// The data folder's options.json.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/options_file.h"

using namespace vorgo;

// Problems found in the text are collected and dropped, so a run fails by crashing, not by what
// applyOptionsText reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RuntimeSettings settings;
    std::vector<std::string> problems;
    applyOptionsText(std::string(reinterpret_cast<const char*>(data), size), "options.json", settings, problems);
    return 0;
}
