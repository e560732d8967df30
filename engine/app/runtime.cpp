#include "engine/app/runtime.h"

#include "engine/physics/static_geometry.h"

#include <cstdlib>

namespace vorgo {

#ifndef VORGO_CONTENT_DIR
#define VORGO_CONTENT_DIR "content"
#endif

std::filesystem::path defaultContentDir() {
    if (const char* env = std::getenv("VORGO_CONTENT"); env && *env) return env;
    return VORGO_CONTENT_DIR;
}

Runtime::Runtime(RuntimeOptions options) : world_(std::make_unique<World>()) {
    World& w = *world_;
    w.random().reseed(options.seed);
    w.log().setEcho(options.echoLog);
    if (options.dataDir) {
        store_ = Store::openFile(*options.dataDir, &storeNotice_);
        storeFile_ = Store::filePathIn(*options.dataDir);
    }
    if (!store_) store_ = Store::inMemory();
    if (!storeNotice_.empty()) w.log().diag(storeNotice_);
    ads_ = std::move(options.ads);
    platform_ = std::move(options.platform);

    Services& s = w.services();
    s.store = store_.get();
    s.input = &input_;
    s.ads = options.settings.adsEnabled ? ads_.get() : nullptr;
    s.platform = platform_.get();
    s.settings = options.settings;
    s.render = &renderSettings_;
    s.debug = &debugDraw_;
    contentDir_ = options.contentDir;

    physics_ = std::make_unique<PhysicsSystem>(w);
    scenes_ = std::make_unique<SceneManager>(w, options.contentDir);
    ui_ = std::make_unique<UiSystem>(w, input_);
    // Synthesized clips and baked navigation meshes are kept in the data folder's cache,
    // so a second start reads them instead of making them again.
    const std::filesystem::path cache = options.dataDir ? *options.dataDir / "cache" : std::filesystem::path();
    audio_ = std::make_unique<AudioSystem>(
        w, AudioOptions{options.contentDir / "audio", options.audioDevice, cache.empty() ? cache : cache / "audio"});
    nav_ = std::make_unique<NavSystem>(w);
    if (!cache.empty()) nav_->setCacheFolder(cache / "nav");
    // The mesh is baked from the scene's static colliders too.
    nav_->addSource([](World& world) {
        NavGeometry g;
        collectStaticGeometry(world, {[&](Vec3 c, Vec3 half, Quat rot) { g.addBox(c, half, rot); },
                                      [&](Vec3 a, Vec3 b, Vec3 c) { g.addTriangle(a, b, c); }});
        return g;
    });
    scenes_->onLoaded = [this, &w](const std::string& name, int index) {
        w.log().diag("scene: " + name + " (" + std::to_string(index) + ")");
        // Before any before-first-frame step, so components that change the fog win.
        std::vector<std::string> problems;
        renderSettings_ = sceneRenderSettings(scenes_->sceneSettings(), &problems);
        for (auto& p : problems) w.log().diag(name + ": " + p);
        debugDraw_.clear();
        nav_->sceneLoaded(scenes_->sceneSettings());
    };
}

Runtime::~Runtime() {
    // What the last writes did is still worth a line before the run ends.
    store_->waitIdle();
    watchStore();
    // Systems leave the world while it is there (its teardown runs no lifecycle, so no
    // object needs them then; sound sources left over just stand still; the physics lets
    // go of its components); the store writes what is pending last.
    physics_.reset();
    audio_.reset();
    nav_.reset();
    ui_.reset();
    scenes_.reset();
    world_.reset();
    store_.reset();
}

static std::vector<std::string> messages(const LoadErrors& errors) {
    std::vector<std::string> out;
    for (auto& e : errors) out.push_back(e.format());
    return out;
}

std::vector<std::string> Runtime::loadBuildList() { return messages(scenes_->loadBuildList()); }

std::vector<std::string> Runtime::loadScene(int index) { return messages(scenes_->loadNow(index)); }

std::vector<std::string> Runtime::loadSceneJson(const nlohmann::json& scene, const std::string& name, int index) {
    return messages(scenes_->loadFromJson(scene, name, index));
}

void Runtime::frame(float dt) {
    if (AdService* ads = world_->services().ads) {
        // A click or a key closes the card; the game underneath does not see it.
        if (ads->isShowing()) {
            bool any = input_.anyKeyDown();
            for (auto& p : input_.pointerEvents()) any |= p.kind == PointerEvent::Kind::Down;
            if (any) ads->dismiss();
        }
        ads->update(dt);
    }
    debugDraw_.newFrame(world_->time().time);
    world_->step(dt);
    watchStore();
}

void Runtime::watchStore() {
    std::optional<std::string> error = store_->lastWriteError();
    if (error.has_value() == storeFailing_) return;
    storeFailing_ = error.has_value();
    if (storeFailing_) {
        world_->log().diag("stored settings could not be written to " + storeFile_.string() + " (" + *error +
                           "); they are kept in memory and written as soon as the disk allows");
        world_->log().notice(Notice::SettingsNotSaved);
    } else {
        world_->log().diag("stored settings are written to " + storeFile_.string() + " again");
    }
}

void Runtime::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        input_.beginFrame();
        frame(dt);
    }
}

} // namespace vorgo
