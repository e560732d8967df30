// The switches of one installation, <data-dir>/options.json:
// {"debugKeys": true, "ads": false, "renderScale": 0.75}.
// A file that cannot be used, and every value that cannot, is reported and ignored.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/services.h"

namespace vorgo {

// Applies what `text` sets; each problem is one message naming `label` and the field.
void applyOptionsText(const std::string& text, const std::string& label, RuntimeSettings& settings,
                      std::vector<std::string>& problems);
// Reads the file of `dataDir`, if there is one.
void readOptionsFile(const std::filesystem::path& dataDir, RuntimeSettings& settings, std::vector<std::string>& problems);
// Sets one numeric value in the file of `dataDir`, keeping everything else it says; the
// file is replaced whole, never half written. Returns what went wrong, empty when kept.
// A file that is not a JSON object is left alone (and said so).
std::string saveOptionValue(const std::filesystem::path& dataDir, std::string_view name, double value);

constexpr double kMinRenderScale = 0.5;

} // namespace vorgo
