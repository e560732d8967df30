// The build list and scene loading. Loads asked for during a frame happen at its end;
// a scene with any error is not loaded, and the current one stays.
//
// Build list file (content/build.json): {"scenes": ["MenuUpd1", "Park", ...]}; scene i is
// content/scenes/<name>.json.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/loader.h"

namespace vorgo {

class SceneManager : public SceneLoader, public WorldSystem {
public:
    SceneManager(World& world, std::filesystem::path contentDir);
    ~SceneManager() override;

    // Reads the build list; errors say what and where.
    LoadErrors loadBuildList();
    // Loads a scene at once (start-up, tests). Nothing changes when it fails.
    LoadErrors loadNow(int index);
    // Loads a scene from JSON text or a value, as scene `index` (tests).
    LoadErrors loadFromJson(const nlohmann::json& scene, const std::string& name, int index = -1);

    void loadScene(int index) override;
    void loadScene(std::string_view name) override;
    int currentIndex() const override { return currentIndex_; }
    const std::string& currentName() const override { return currentName_; }
    int sceneCount() const override { return static_cast<int>(scenes_.size()); }
    int failedLoads() const override { return failedLoads_; }

    const std::vector<std::string>& scenes() const { return scenes_; }
    void setScenes(std::vector<std::string> names) { scenes_ = std::move(names); }
    int indexOf(std::string_view name) const;
    const nlohmann::json& sceneSettings() const { return settings_; }
    TemplateLibrary& templates() { return templates_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    bool loadPending() const { return pending_.has_value(); }

    // Called after each successful load, with the scene's name and index.
    std::function<void(const std::string&, int)> onLoaded;

    void endOfFrame() override;

private:
    LoadErrors replaceWith(const nlohmann::json& scene, const std::string& label, const std::string& name, int index);

    World& world_;
    std::filesystem::path contentDir_;
    TemplateLibrary templates_;
    std::vector<std::string> scenes_;
    std::string currentName_;
    int currentIndex_ = -1;
    nlohmann::json settings_ = nlohmann::json::object();
    std::optional<int> pending_;
    int failedLoads_ = 0;
};

} // namespace vorgo
