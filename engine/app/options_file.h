// The switches of one installation, <data-dir>/options.json: {"debugKeys": true, "ads": false}.
// A file that cannot be used, and every value that cannot, is reported and ignored.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/services.h"

namespace vorgo {

// Applies what `text` sets; each problem is one message naming `label` and the field.
void applyOptionsText(const std::string& text, const std::string& label, RuntimeSettings& settings,
                      std::vector<std::string>& problems);
// Reads the file of `dataDir`, if there is one.
void readOptionsFile(const std::filesystem::path& dataDir, RuntimeSettings& settings, std::vector<std::string>& problems);

} // namespace vorgo
