/*
 * Connects the program to the desktop: it starts xdg-open for web pages, passes options on to the
 * options file and works out the language from the environment. Failures are printed to stderr and
 * never thrown from here as errors of their own. isWebUrl decides what openUrl may hand on.
 */
#include "engine/app/desktop_platform.h"

#include "engine/app/options_file.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace vorgo {

bool isWebUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    size_t rest = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (rest == 0 || url.size() == rest) return false;
    // The cast keeps UTF-8 bytes above 0x7f from turning negative where char is signed and being
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool DesktopPlatform::saveOption(std::string_view name, double value) {
    if (dataDir_.empty()) return false;
    std::string error = saveOptionValue(dataDir_, name, value);
    if (!error.empty()) std::fprintf(stderr, "vorgo: %s\n", error.c_str());
    return error.empty();
}

void DesktopPlatform::openUrl(std::string_view url) {
    if (url.empty()) return;
    if (!isWebUrl(url)) {
        std::fprintf(stderr, "not opening '%.*s': only http and https pages open\n", static_cast<int>(url.size()), url.data());
        return;
    }
    // argv needs a writable, null-terminated string, and a string_view promises neither.
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot open %s: xdg-open is not available\n", arg.c_str());
        return;
    }
    // xdg-open hands the page to the browser and returns; reap it so it leaves no zombie.
    int status = 0;
    // Blocks the caller until xdg-open exits.
    waitpid(pid, &status, 0);
}

std::string languageFromLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        // Covers "C.UTF-8" and the like as well.
        if (s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) return "en";
        std::string lang;
        for (char c : s) {
            if (!std::isalpha(static_cast<unsigned char>(c))) break;
            lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A value with fewer than two leading letters is passed over, and the next variable is
        // tried.
        if (lang.size() >= 2) return lang;
    }
    return "en";
}

std::string DesktopPlatform::deviceLanguage() const { return languageFromLocale(); }

} // namespace vorgo
