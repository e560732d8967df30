// Reads a JSON file, reporting a parse error with its line and column.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/load_error.h"

namespace vorgo {

// Parses text; on failure fills `error` (reason with line and column) and returns nullopt.
std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& fileLabel, LoadError& error);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path, const std::string& fileLabel,
                                           LoadError& error);

} // namespace vorgo
