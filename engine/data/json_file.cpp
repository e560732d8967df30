#include "engine/data/json_file.h"

#include <fstream>
#include <sstream>

namespace vorgo {

std::string LoadError::format() const {
    std::string s = file.empty() ? std::string("<content>") : file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!component.empty()) s += ": component '" + component + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    s += ": " + reason;
    return s;
}

std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& fileLabel, LoadError& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Count lines and columns ourselves: the byte offset is what the parser knows.
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        if (at > text.size()) at = text.size();
        int line = 1, col = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Keep the parser's own explanation, without its prefix.
        auto pos = what.find(": ");
        if (pos != std::string::npos) what = what.substr(pos + 2);
        error = {fileLabel, "", "", "", "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what};
        return std::nullopt;
    }
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path, const std::string& fileLabel,
                                           LoadError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {fileLabel, "", "", "", "cannot read " + path.string()};
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseJsonText(ss.str(), fileLabel, error);
}

} // namespace vorgo
