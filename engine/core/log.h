// Two streams: the game's own log lines (part of its behaviour, to standard output)
// and the engine's diagnostics (to standard error). Both are kept for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorgo {

class Log {
public:
    void info(std::string_view line);   // a game log line, exactly as written
    void diag(std::string_view line);   // an engine diagnostic
    void setEcho(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& diagnostics() const { return diags_; }
    void clear() { lines_.clear(); diags_.clear(); }
    bool contains(std::string_view line) const;
    int count(std::string_view line) const;

private:
    std::vector<std::string> lines_, diags_;
    bool echo_ = false;
};

} // namespace vorgo
