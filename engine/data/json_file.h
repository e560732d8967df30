// Reads a JSON file, reporting a parse error with its line and column.
//
// Beyond plain JSON parsing: any NUL byte is an error (the parser would stop reading there
// and ignore the rest); nesting is bounded (kMaxJsonDepth); and a number too large for a
// double does not fail the file but is kept as an out-of-range number (see
// isOutOfRangeNumber in engine/core/reflect.h), so that whoever reads the field refuses it
// and says which field it was. Files are read only when regular and at most kMaxReadBytes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/load_error.h"

namespace vorgo {

constexpr int kMaxJsonDepth = 200;

// Parses text; on failure fills `error` (reason with line and column) and returns nullopt.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& fileLabel, LoadError& error);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path, const std::string& fileLabel,
                                           LoadError& error);

} // namespace vorgo
