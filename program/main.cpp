// vorgo: the game, in a window. Headless runs (--headless) are what tests and outside
// scripts drive: no window, no GL, a fixed frame time.
#include <charconv>
#include <chrono>
#include <tuple>
#include <cstdio>
#include <string>
#include <vector>

#include <malloc.h>

#include "engine/app/ads.h"
#include "engine/app/command_line.h"
#include "engine/app/desktop_platform.h"
#include "engine/app/input_script.h"
#include "engine/app/options_file.h"
#include "engine/app/runtime.h"
#include "engine/app/selector.h"
#include "engine/app/window_loop.h"
#include "engine/data/json_file.h"
#include "engine/store/store.h"

using namespace vorgo;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "vorgo: %s\n", message.c_str());
    return 2;
}

void readLinks(const std::filesystem::path& contentDir, RuntimeSettings& s) {
    LoadError e;
    auto j = readJsonFile(contentDir / "build.json", "build.json", e);
    if (!j || !j->is_object() || !j->contains("links") || !(*j)["links"].is_object()) return;
    for (auto it = (*j)["links"].begin(); it != (*j)["links"].end(); ++it)
        if (it.value().is_string()) s.links[it.key()] = it.value().get<std::string>();
}

// Fixed frame time: a headless run repeats exactly.
void runHeadless(Runtime& rt, std::optional<long> frames, float dt, const InputScript* script) {
    for (long frame = 0; !frames || frame < *frames; ++frame) {
        rt.input().beginFrame();
        if (script) script->apply(frame, rt.world(), rt.input(), rt.ui());
        rt.frame(dt);
        if (rt.world().quitRequested()) break;
    }
}

} // namespace

int main(int argc, char** argv) {
    // glibc raises the size from which it maps big blocks each time one is freed (up to
    // 32 MB) and keeps what is freed below it for later, in each thread's own arena. The
    // clips rendered as a scene starts need several MB of scratch per piece of music, on
    // short-lived threads: every new scene left the process tens of MB larger for good,
    // and a windowed start at twice its size. With a fixed threshold such blocks are
    // mapped and given back as they are freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = parseCommandLine(args, error);
    if (!cl) return fail(error);
    if (cl->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (!cl->headless && cl->screenshot && !cl->frames)
        return fail("--screenshot needs --frames N: the shot is of the last frame");
    if (cl->headless && !cl->shots.empty()) return fail("--shot takes pictures in a window; --headless draws nothing");

    std::vector<ValuePath> prints;
    for (const std::string& p : cl->prints) {
        auto path = parseValuePath(p);
        if (!path) return fail("--print needs SELECTOR:WHAT, such as tag:Player:position, not '" + p + "'");
        prints.push_back(*path);
    }
    std::optional<InputScript> script;
    if (cl->inputFile) {
        script = InputScript::load(*cl->inputFile, error);
        if (!script) return fail(error);
    }

    RuntimeOptions opt;
    opt.contentDir = cl->contentDir ? std::filesystem::path(*cl->contentDir) : defaultContentDir();
    opt.dataDir = cl->dataDir ? std::filesystem::path(*cl->dataDir) : defaultDataDir();
    std::vector<std::string> optionProblems;
    readOptionsFile(*opt.dataDir, opt.settings, optionProblems);
    for (auto& p : optionProblems) std::fprintf(stderr, "vorgo: %s\n", p.c_str());
    readLinks(opt.contentDir, opt.settings);
    if (cl->debugKeys) opt.settings.debugKeys = true;
    if (cl->noAds) opt.settings.adsEnabled = false;
    opt.settings.headless = cl->headless;
    // A desktop build plays with keyboard and mouse unless told otherwise.
    opt.settings.controls = cl->touch ? ControlScheme::Touch : ControlScheme::Desktop;
    opt.audioDevice = !cl->headless;   // a window plays sound; headless runs stay silent
    opt.seed = cl->seed ? *cl->seed
                        : (cl->headless ? 1 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    opt.echoLog = true;
    opt.ads = std::make_unique<LocalAdService>();
    World* worldForQuit = nullptr;
    auto platform = std::make_unique<DesktopPlatform>([&worldForQuit] {
        if (worldForQuit) worldForQuit->requestQuit();
    });
    platform->setDataDir(*opt.dataDir);
    opt.platform = std::move(platform);

    Runtime rt(std::move(opt));
    worldForQuit = &rt.world();

    auto buildErrors = rt.loadBuildList();
    if (!buildErrors.empty()) {
        for (auto& m : buildErrors) std::fprintf(stderr, "%s\n", m.c_str());
        return 2;
    }
    int start = 0;
    if (cl->scene) {
        const std::string& s = *cl->scene;
        bool numeric = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        start = -1;
        if (!numeric) start = rt.scenes().indexOf(s);
        else if (auto r = std::from_chars(s.data(), s.data() + s.size(), start); r.ec != std::errc()) start = -1;
        if (start < 0 || start >= rt.scenes().sceneCount())
            return fail("--scene: no scene '" + s + "' in the build list");
    }
    auto sceneErrors = rt.loadScene(start);
    if (!sceneErrors.empty()) {
        for (auto& m : sceneErrors) std::fprintf(stderr, "%s\n", m.c_str());
        std::fprintf(stderr, "vorgo: the start scene has errors and was not loaded\n");
        return 2;
    }

    int code = 0;
    if (!cl->headless) {
        WindowRunOptions wo;
        if (cl->window) std::tie(wo.width, wo.height) = *cl->window;
        wo.fullscreen = cl->fullscreen;
        wo.frames = cl->frames;
        wo.fixedDt = cl->dt;
        if (cl->screenshot) wo.screenshot = *cl->screenshot;
        for (const auto& [frame, file] : cl->shots) wo.shots.emplace_back(frame, file);
        wo.dataDir = cl->dataDir ? std::filesystem::path(*cl->dataDir) : defaultDataDir();
        wo.script = script ? &*script : nullptr;
        code = runWindowed(rt, wo);
    } else {
        runHeadless(rt, cl->frames, cl->dt ? *cl->dt : 1.0f / 60, script ? &*script : nullptr);
    }

    if (cl->printStore)
        for (auto& [key, value] : rt.store().entries()) std::printf("%s=%s\n", key.c_str(), formatStoreValue(value).c_str());
    for (auto& p : prints) std::printf("%s\n", printValue(rt.world(), p).c_str());
    std::fflush(stdout);
    return code;
}
