// The program's command line. Scripts outside the project rely on it: extend it,
// never change what an option means.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorgo {

struct CommandLine {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> scene;     // name or index
    std::optional<long> frames;
    std::optional<float> dt;
    std::optional<unsigned long long> seed;
    std::optional<std::string> inputFile;
    bool printStore = false;
    std::vector<std::string> prints;
    bool noAds = false;
    bool debugKeys = false;
    bool fullscreen = false;
    bool touch = false;   // the on-screen touch controls instead of keyboard and mouse
    std::optional<std::pair<int, int>> window;
    std::optional<std::string> screenshot;
    std::vector<std::pair<long, std::string>> shots;   // --shot N:FILE, in the order given
    bool help = false;
};

// Parses argv; on a bad option or value returns nullopt and sets `error`.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usageText();

} // namespace vorgo
