/*
 * Keeps each line in memory, and with echo on also writes it to a standard stream. Searches
 * compare whole lines and look only at the game's lines, not at the diagnostics.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace vorgo {

void Log::info(std::string_view line) {
    lines_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void Log::diag(std::string_view line) {
    diags_.emplace_back(line);
    if (echo_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

bool Log::contains(std::string_view line) const { return count(line) > 0; }

int Log::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

} // namespace vorgo
