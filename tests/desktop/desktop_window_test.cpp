// The Park in the real program's window with the desktop controls: a click on the view
// captures the mouse, whose motion (scripted through the input layer, as the window feeds
// it) turns the view and pitches the camera; a dot marks the middle of the view while the
// mouse is captured; Escape frees it and the interface takes clicks again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/render/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kWidth = 1280, kHeight = 720;
const Vec2 kOpenView{200, 400};   // left of the look panel, where nothing else is

// Where an element of the Park sits in a window of our size, from a headless run.
Vec2 centreInPark(const char* path) {
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    Runtime rt(std::move(opt));
    rt.loadBuildList();
    rt.ui().setScreenSize(kWidth, kHeight);
    for (auto& e : rt.loadScene(1)) ADD_FAILURE() << e;
    rt.frames(1);
    GameObject* o = rt.world().findPath(path);
    if (!o) {
        ADD_FAILURE() << "no " << path;
        return {};
    }
    auto r = o->getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

Json clickAt(int frame, Vec2 p) {
    return Json::array({{{"frame", frame}, {"pointer", "down"}, {"id", 0}, {"x", p.x}, {"y", p.y}},
                        {{"frame", frame + 1}, {"pointer", "up"}, {"id", 0}, {"x", p.x}, {"y", p.y}}});
}
Json press(int frame, const char* key) {
    return Json::array({{{"frame", frame}, {"key", key}, {"down", true}}, {{"frame", frame + 1}, {"key", key}, {"down", false}}});
}
Json join(std::initializer_list<Json> parts) {
    Json all = Json::array();
    for (const Json& p : parts)
        for (const Json& e : p) all.push_back(e);
    return all;
}
// Ten frames of mouse motion from `frame` on, each (dx, dy).
Json motion(int frame, float dx, float dy) {
    Json m = Json::array();
    for (int i = 0; i < 10; ++i) m.push_back({{"frame", frame + i}, {"mouse", {dx, dy}}});
    return m;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        tmp_.emplace();
        dir_ = tmp_->path();
    }

    struct Run {
        int status = -1;
        std::string out;
        std::optional<Bitmap> shot;
        // The three numbers after "what=" in the output.
        std::optional<Vec3> vec(const std::string& what) const {
            size_t at = out.find(what + "=");
            Vec3 v;
            if (at == std::string::npos ||
                std::sscanf(out.c_str() + at + what.size() + 1, "%f %f %f", &v.x, &v.y, &v.z) != 3)
                return std::nullopt;
            return v;
        }
        bool has(const std::string& s) const { return out.find(s) != std::string::npos; }
    };

    // The Park for 40 frames with `script`; the last frame saved and the rig's angles printed.
    Run play(const Json& script) {
        fs::path shot = dir_ / "shot.png";
        fs::remove(shot);
        std::ofstream(dir_ / "input.json") << script.dump();
        const char* asan = std::getenv("ASAN_OPTIONS");
        // A display of its own where there can be one: another test's window opening on a
        // shared display takes the focus, and a lost focus rightly frees the mouse.
        std::string cmd = std::system("command -v xvfb-run > /dev/null 2>&1") == 0
                              ? "xvfb-run -a -s '-screen 0 " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24' "
                              : std::string();
        cmd += "env SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                          ":detect_leaks=0' '" + VORGO_PROGRAM + "' --scene Park --no-ads --dt 0.016667 --data-dir '" +
                          (dir_ / "data").string() + "' --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                          " --frames 40 --screenshot '" + shot.string() + "' --input '" + (dir_ / "input.json").string() +
                          "' --print FPSController:rotation --print FPSController/FirstPersonCharacter:rotation"
                          " --print PlayerUI/Controls/Crosshair:active --print GameManager:GameManager.paused > '" +
                          (dir_ / "out.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        Run r;
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir_ / "out.txt");
        r.out = {std::istreambuf_iterator<char>(in), {}};
        ImageResult img = loadImage(shot.string());
        if (img.image) r.shot = std::move(*img.image);
        return r;
    }

    std::optional<testing::TempDir> tmp_;
    fs::path dir_;
};

// The middle of the picture carries the dot: near white, and the ring around it is not.
bool dotInTheMiddle(const Bitmap& b) {
    Color c = b.at(b.width / 2, b.height / 2);
    return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
}

float turn(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d;
}

TEST_F(DesktopWindow, AClickOnTheViewCapturesTheMouseWhoseMotionTurnsTheView) {
    // At the default sensitivity (0.3 degrees a pixel): 100 pixels right and 50 down.
    Run still = play(motion(10, 10, 5));
    Run looked = play(join({clickAt(5, kOpenView), motion(10, 10, 5)}));
    for (const Run* r : {&still, &looked}) {
        ASSERT_EQ(r->status, 0) << r->out;
        ASSERT_TRUE(r->shot) << r->out;
        EXPECT_FALSE(r->has("cannot capture")) << r->out;
    }
    auto heading0 = still.vec("FPSController:rotation"), heading = looked.vec("FPSController:rotation");
    auto pitch = looked.vec("FPSController/FirstPersonCharacter:rotation");
    ASSERT_TRUE(heading0 && heading && pitch) << looked.out;
    EXPECT_NEAR(turn(heading0->y, heading->y), 30, 0.05f) << "the free mouse turned nothing; the captured one 30 degrees";
    EXPECT_NEAR(pitch->x, 15, 0.05f) << "looking down";
    EXPECT_TRUE(looked.has("Crosshair:active=true")) << looked.out;
    EXPECT_TRUE(still.has("Crosshair:active=false")) << still.out;
    EXPECT_TRUE(dotInTheMiddle(*looked.shot));
    EXPECT_FALSE(dotInTheMiddle(*still.shot));
}

TEST_F(DesktopWindow, EscapeFreesTheMouseAndTheInterfaceTakesClicksAgain) {
    Vec2 pause = centreInPark("LevelUI/PauseButton");
    // Captured, a click on the pause button is the player's action, not the button's.
    Run captured = play(join({clickAt(5, kOpenView), clickAt(12, pause)}));
    Run freed = play(join({clickAt(5, kOpenView), press(10, "Escape"), motion(14, 10, 0), clickAt(25, pause)}));
    ASSERT_EQ(captured.status, 0) << captured.out;
    ASSERT_EQ(freed.status, 0) << freed.out;
    EXPECT_TRUE(captured.has("GameManager.paused=false")) << captured.out;
    EXPECT_TRUE(freed.has("GameManager.paused=true")) << freed.out;
    EXPECT_TRUE(freed.has("Crosshair:active=false")) << "paused, the mouse stays free: " << freed.out;
    auto heading = freed.vec("FPSController:rotation");
    ASSERT_TRUE(heading);
    EXPECT_NEAR(turn(0, heading->y), 0, 0.05f) << "a free mouse turns nothing";
}

} // namespace
} // namespace vorgo
