// Two streams: the game's own log lines (part of its behaviour, to standard output)
// and the engine's diagnostics (to standard error). Both are kept for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorgo {

// What the player must be told on screen because the engine failed at something he relies
// on; the window shows the newest one for a few seconds, in the language of the texts.
enum class Notice {
    SettingsNotSaved, // the stored settings could not be written (the details are a diagnostic)
    SceneNotLoaded,   // a scene had errors; the current one stays
};

class Log {
public:
    void info(std::string_view line);   // a game log line, exactly as written
    void diag(std::string_view line);   // an engine diagnostic
    void notice(Notice n) { notices_.push_back(n); }
    void setEcho(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& diagnostics() const { return diags_; }
    const std::vector<Notice>& notices() const { return notices_; }
    void clear() { lines_.clear(); diags_.clear(); notices_.clear(); }
    bool contains(std::string_view line) const;
    int count(std::string_view line) const;

private:
    std::vector<std::string> lines_, diags_;
    std::vector<Notice> notices_;
    bool echo_ = false;
};

} // namespace vorgo
