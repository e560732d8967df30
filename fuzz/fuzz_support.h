// What the fuzz targets share: a content folder that looks like the game's (its templates,
// controllers and images, through links) without its sound recipes, whose synthesis would
// dwarf every input; and a fresh headless runtime on it for each input.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/app/runtime.h"
#include "engine/data/json_file.h"

namespace vorgo::fuzz {

namespace fs = std::filesystem;

inline const fs::path& scratchContent() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "vorgo-fuzz-XXXXXX").string();
        fs::path d = mkdtemp(pattern.data());
        std::error_code ec;
        // templates/ is a folder of its own, so that a target can put its input there.
        fs::create_directories(d / "templates");
        for (const auto& e : fs::directory_iterator(fs::path(VORGO_CONTENT_DIR) / "templates", ec))
            fs::create_symlink(e.path(), d / "templates" / e.path().filename(), ec);
        for (const char* sub : {"anim", "ui", "scenes", "build.json"})
            fs::create_symlink(fs::path(VORGO_CONTENT_DIR) / sub, d / sub, ec);
        std::atexit([] { std::error_code e; fs::remove_all(scratchContent(), e); });
        return d;
    }();
    return dir;
}

inline std::unique_ptr<Runtime> freshRuntime() {
    RuntimeOptions o;
    o.contentDir = scratchContent();
    o.settings.headless = true;
    auto rt = std::make_unique<Runtime>(std::move(o));
    rt->loadBuildList();
    return rt;
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

} // namespace vorgo::fuzz
