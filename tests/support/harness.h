// Headless harness for game tests: a content folder made by the test, a runtime with
// an in-memory store and a controllable advert service.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/ads.h"
#include "engine/app/runtime.h"
#include "tests/support/temp_dir.h"

namespace vorgo::testing {



// An advert service whose adverts run until the test finishes them.
class FakeAds : public AdService {
public:
    void initialize(std::function<void()> done) override { done(); }
    void loadInterstitial() override { ready = true; ++loads; }
    bool interstitialReady() const override { return ready; }
    void showInterstitial() override {
        if (!ready) return;
        ready = false;
        showing = true;
        ++shows;
    }
    void loadBanner() override {}
    bool isShowing() const override { return showing; }
    void finish() {
        showing = false;
        if (onInterstitialFinished) onInterstitialFinished();
    }
    bool ready = false, showing = false;
    int shows = 0, loads = 0;
};

struct Harness {
    // `scenes`: build list order; each scene's JSON by name.
    explicit Harness(const std::vector<std::pair<std::string, nlohmann::json>>& scenes, bool debugKeys = true) {
        nlohmann::json names = nlohmann::json::array();
        for (auto& [name, doc] : scenes) {
            names.push_back(name);
            content.write("scenes/" + name + ".json", doc.dump());
        }
        content.write("build.json", nlohmann::json{{"scenes", names}}.dump());
        start(content.path(), debugKeys);
    }
    // The scenes and templates of an existing content folder, such as the game's own.
    struct ContentFolder {};
    Harness(ContentFolder, const std::filesystem::path& contentDir, bool debugKeys = true) { start(contentDir, debugKeys); }
    void start(const std::filesystem::path& contentDir, bool debugKeys) {
        RuntimeOptions opt;
        opt.contentDir = contentDir;
        opt.settings.debugKeys = debugKeys;
        auto fake = std::make_unique<FakeAds>();
        ads = fake.get();
        opt.ads = std::move(fake);
        rt = std::make_unique<Runtime>(std::move(opt));
        rt->loadBuildList();
    }
    // Loads a scene of the build list now; returns the error messages.
    std::vector<std::string> load(int index) { return rt->loadScene(index); }
    // Loads a scene that must be free of errors; each message becomes a test failure.
    void mustLoad(int index) {
        auto errors = load(index);
        for (auto& e : errors) ADD_FAILURE() << e;
        ASSERT_TRUE(errors.empty());
    }
    void frames(int n) { rt->frames(n, kDt); }
    // Steps whole frames until `seconds` of game time have passed.
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
    World& world() { return rt->world(); }
    Store& store() { return rt->store(); }
    const std::string& scene() const { return rt->scenes().currentName(); }
    void press(const char* key) {
        rt->input().beginFrame();
        rt->input().keyDown(key);
        rt->frame(kDt);
        rt->input().beginFrame();
        rt->input().keyUp(key);
        rt->frame(kDt);
    }

    static constexpr float kDt = 1.0f / 60;
    TempDir content;
    FakeAds* ads = nullptr;
    std::unique_ptr<Runtime> rt;
};

} // namespace vorgo::testing
