#include "engine/data/json_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/reflect.h"

namespace vorgo {

std::string LoadError::format() const {
    std::string s = file.empty() ? std::string("<content>") : file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!component.empty()) s += ": component '" + component + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    s += ": " + reason;
    return s;
}

namespace {

// Stands in the text for a number that overflows a double, so that the parser goes on;
// the value is turned into an out-of-range number afterwards. It cannot occur in a file
// we accept: raw control bytes are not valid JSON, and this one comes as an escape.
constexpr std::string_view kOverflowMark = "\x01vorgo-overflow:";
constexpr std::string_view kOverflowMarkEscaped = "\\u0001vorgo-overflow:";

struct Position {
    int line = 1, column = 1;
};

Position positionOf(const std::string& text, size_t at) {
    Position p;
    if (at > text.size()) at = text.size();
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string where(const std::string& text, size_t at) {
    Position p = positionOf(text, at);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

bool numberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

struct Replacement {
    size_t at;       // in the original text
    size_t length;   // of the number there
    size_t grownBy;  // how much longer the text became there
};

// One pass over the text outside strings: bounds nesting and swaps numbers that overflow
// a double for a marked string. Returns the reason and the offset when the text is refused.
std::optional<std::pair<std::string, size_t>> prepare(const std::string& text, std::string& out,
                                                      std::vector<Replacement>& swaps) {
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        return std::make_pair(std::string("a NUL byte, which JSON text never holds"), nul);
    int depth = 0;
    bool inString = false, escaped = false;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth)
                return std::make_pair("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels", i);
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && numberChar(text[end])) ++end;
            std::string token = text.substr(i, end - i);
            char* stop = nullptr;
            errno = 0;
            double v = std::strtod(token.c_str(), &stop);
            if (stop == token.c_str() + token.size() && std::isinf(v)) {
                out.append(text, copied, i - copied);
                out += '"';
                out += kOverflowMarkEscaped;
                out += token;
                out += '"';
                swaps.push_back({i, token.size(), kOverflowMarkEscaped.size() + 2});
                copied = end;
            }
            i = end - 1;
        }
    }
    if (!swaps.empty()) out.append(text, copied, std::string::npos);
    return std::nullopt;
}

// An offset in the prepared text, back in the original.
size_t originalOffset(size_t at, const std::vector<Replacement>& swaps) {
    size_t shift = 0;
    for (const Replacement& r : swaps) {
        size_t start = r.at + shift;
        if (at < start) break;
        if (at < start + r.length + r.grownBy) return r.at;
        shift += r.grownBy;
    }
    return at - shift;
}

void restoreOverflows(nlohmann::json& j) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() > kOverflowMark.size() && s.compare(0, kOverflowMark.size(), kOverflowMark) == 0)
            j = outOfRangeNumber(s.substr(kOverflowMark.size()));
    } else if (j.is_array() || j.is_object()) {
        for (auto& v : j) restoreOverflows(v);
    }
}

} // namespace

std::optional<nlohmann::json> parseJsonText(const std::string& text, const std::string& fileLabel, LoadError& error) {
    std::string prepared;
    std::vector<Replacement> swaps;
    if (auto refused = prepare(text, prepared, swaps)) {
        error = {fileLabel, "", "", "", "bad JSON at " + where(text, refused->second) + ": " + refused->first};
        return std::nullopt;
    }
    const std::string& input = swaps.empty() ? text : prepared;
    try {
        nlohmann::json j = nlohmann::json::parse(input);
        if (!swaps.empty()) restoreOverflows(j);
        return j;
    } catch (const nlohmann::json::exception& e) {
        // Count lines and columns ourselves: the byte offset is what the parser knows.
        size_t at = 0;
        if (auto* pe = dynamic_cast<const nlohmann::json::parse_error*>(&e)) at = pe->byte > 0 ? pe->byte - 1 : 0;
        at = originalOffset(at, swaps);
        std::string what = e.what();
        // Keep the parser's own explanation, without its prefix.
        auto pos = what.find(": ");
        if (pos != std::string::npos) what = what.substr(pos + 2);
        error = {fileLabel, "", "", "", "bad JSON at " + where(text, at) + ": " + what};
        return std::nullopt;
    }
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& path, const std::string& fileLabel,
                                           LoadError& error) {
    FileRead read = readRegularFile(path);
    if (read.status != FileRead::Status::Read) {
        error = {fileLabel, "", "", "", "cannot read " + path.string() + ": " + read.error};
        return std::nullopt;
    }
    return parseJsonText(read.bytes, fileLabel, error);
}

} // namespace vorgo
