// One run of the game without its window: the world and the services it needs. The
// headless program, the windowed one and the tests all drive a Runtime.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/ads.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/render/debug_draw.h"
#include "engine/render/render_settings.h"
#include "engine/nav/nav_system.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"

namespace vorgo {

struct RuntimeOptions {
    std::filesystem::path contentDir;
    std::optional<std::filesystem::path> dataDir;  // none: the store lives in memory (tests)
    uint64_t seed = 1;
    RuntimeSettings settings;
    bool echoLog = false;         // game lines to stdout, diagnostics to stderr
    std::unique_ptr<AdService> ads; // none: adverts are off
    std::unique_ptr<Platform> platform;
    bool audioDevice = false;     // open the sound card (windowed runs); never needed for the game to run
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();

    // Reads the build list; problems are returned as messages.
    std::vector<std::string> loadBuildList();
    // Loads scene `index` now; problems are returned as messages and nothing changes.
    std::vector<std::string> loadScene(int index);
    std::vector<std::string> loadSceneJson(const nlohmann::json& scene, const std::string& name, int index = -1);

    // One frame of `dt` seconds of real time; input for it is fed before.
    void frame(float dt);
    void frames(int n, float dt = 1.0f / 60);

    World& world() { return *world_; }
    Input& input() { return input_; }
    Store& store() { return *store_; }
    SceneManager& scenes() { return *scenes_; }
    UiSystem& ui() { return *ui_; }
    PhysicsSystem& physics() { return *physics_; }
    AudioSystem& audio() { return *audio_; }
    // Navigation: add geometry sources here (the physics colliders) before loading a scene.
    NavSystem& nav() { return *nav_; }
    AdService* ads() { return ads_.get(); }
    // The scene's fog and ambient light, and the debug lines to draw after this frame.
    RenderSettings& renderSettings() { return renderSettings_; }
    DebugDraw& debugDraw() { return debugDraw_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // A notice from opening the store (a damaged file moved aside), empty if none.
    const std::string& storeNotice() const { return storeNotice_; }

private:
    // Tells once (standard error and on screen) when the stored settings stop reaching the
    // disk, and again when they do.
    void watchStore();

    std::unique_ptr<World> world_;
    Input input_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<NavSystem> nav_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<Platform> platform_;
    RenderSettings renderSettings_;
    DebugDraw debugDraw_;
    std::filesystem::path contentDir_;
    std::string storeNotice_;
    std::filesystem::path storeFile_;
    bool storeFailing_ = false;
};

// Where the content folder is unless told: $VORGO_CONTENT, else the build's own.
std::filesystem::path defaultContentDir();

} // namespace vorgo
