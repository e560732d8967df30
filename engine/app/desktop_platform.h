// The desktop's side of the platform: web pages through xdg-open, the language of the
// process locale, and quitting.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/services.h"

namespace vorgo {

class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {}
    // Only http and https pages; the URL goes to xdg-open as one argument, never through a shell.
    void openUrl(std::string_view url) override;
    std::string deviceLanguage() const override;
    void quit() override {
        if (onQuit_) onQuit_();
    }
    // Options go to <dataDir>/options.json once a data folder is set.
    void setDataDir(std::filesystem::path dataDir) { dataDir_ = std::move(dataDir); }
    bool saveOption(std::string_view name, double value) override;

private:
    std::function<void()> onQuit_;
    std::filesystem::path dataDir_;
};

// True for an http or https URL without spaces or control characters.
bool isWebUrl(std::string_view url);
// "ru_RU.UTF-8" -> "ru"; "C", "POSIX" or nothing -> "en". Reads LC_ALL, LC_MESSAGES, LANG.
std::string languageFromLocale();

} // namespace vorgo
