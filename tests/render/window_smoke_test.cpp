// The real program in a window (Xvfb in CI): it draws the menu, saves the last frame,
// shows the frame rate on F3 and quits from the menu's Exit button; --headless needs
// no display at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>

#include "engine/render/image.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

namespace fs = std::filesystem;

class WindowedProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        tmp_.emplace();
        dir_ = tmp_->path();
    }

    // Runs the program with a fixed frame time and a store of its own; returns its exit code.
    int run(const std::string& args, const std::string& script = {}) {
        // Mesa is unloaded before the program exits, so LeakSanitizer cannot name (nor be
        // told to ignore) what the driver keeps; our own memory is checked in-process by the
        // drawing tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string cmd = "SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS='" + std::string(asan ? asan : "") +
                          ":detect_leaks=0' '" + VORGO_PROGRAM +
                          "' --no-ads --dt 0.016667 --data-dir '" + (dir_ / "data").string() + "' --window 320x180 " + args;
        if (!script.empty()) {
            std::ofstream(dir_ / "input.json") << script;
            cmd += " --input '" + (dir_ / "input.json").string() + "'";
        }
        cmd += " > '" + (dir_ / "out.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir_ / "out.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::optional<testing::TempDir> tmp_;  // removed with the fixture
    fs::path dir_;
};

TEST_F(WindowedProgram, DrawsTheMenuAndSavesTheLastFrame) {
    fs::path shot = dir_ / "shots" / "menu.png";
    ASSERT_EQ(run("--frames 5 --screenshot '" + shot.string() + "'"), 0) << output();
    ImageResult img = loadImage(shot.string());
    ASSERT_TRUE(img.image) << img.error << "\n" << output();
    EXPECT_EQ(img.image->width, 320);
    EXPECT_EQ(img.image->height, 180);
    std::set<uint32_t> colours;
    const auto& px = img.image->pixels;
    for (size_t i = 0; i + 3 < px.size(); i += 4) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 8u) << "a blank screen";
}

TEST_F(WindowedProgram, ShotsOfSeveralFramesComeFromOneRun) {
    fs::path early = dir_ / "early.png", late = dir_ / "shots" / "late.png", last = dir_ / "last.png";
    ASSERT_EQ(run("--frames 6 --shot 2:'" + early.string() + "' --shot 5:'" + late.string() + "' --screenshot '" + last.string() + "'"),
              0)
        << output();
    for (const fs::path& p : {early, late, last}) EXPECT_TRUE(loadImage(p.string()).image) << p << "\n" << output();
    EXPECT_NE(output().find("screenshot: " + early.string()), std::string::npos) << output();
}

TEST_F(WindowedProgram, F3ShowsTheFrameRate) {
    auto hudInk = [&](const std::string& script) {
        fs::path shot = dir_ / "hud.png";
        EXPECT_EQ(run("--frames 40 --screenshot '" + shot.string() + "'", script), 0) << output();
        ImageResult img = loadImage(shot.string());
        if (!img.image) return -1;
        int ink = 0;
        for (int y = 6; y < 28; ++y)
            for (int x = 6; x < 90; ++x) {
                Color c = img.image->at(x, y);
                ink += c.g > 0.93f && c.b < 0.75f;   // the readout's yellow-green
            }
        return ink;
    };
    EXPECT_EQ(hudInk(""), 0);
    EXPECT_GT(hudInk(R"([{"frame": 1, "key": "F3", "down": true}, {"frame": 2, "key": "F3", "down": false}])"), 20);
}

TEST_F(WindowedProgram, TheMenusExitEndsTheRun) {
    fs::path shot = dir_ / "never.png";
    EXPECT_EQ(run("--frames 600 --screenshot '" + shot.string() + "'", R"([{"frame": 2, "click": "UI/Menu/Exit"}])"), 0)
        << output();
    EXPECT_FALSE(fs::exists(shot)) << "ran to the end instead of quitting";
}

TEST_F(WindowedProgram, HeadlessNeedsNoDisplayWhereAWindowFails) {
    // A display that is not there, and no other way to a window: only --headless runs.
    auto runWith = [&](const char* mode) {
        std::string cmd = std::string("DISPLAY=:999 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 '") + VORGO_PROGRAM + "' " +
                          mode + " --no-ads --frames 3 --data-dir '" + (dir_ / "data").string() + "' > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(runWith("--headless"), 0);
    EXPECT_EQ(runWith(""), 1);
}

TEST_F(WindowedProgram, AWalkInTheParkShowsTheViewFromTheNewPlace) {
    auto shot = [&](const std::string& name, const std::string& script) -> std::optional<Bitmap> {
        fs::path file = dir_ / (name + ".png");
        EXPECT_EQ(run("--scene Park --frames 150 --screenshot '" + file.string() + "'", script), 0) << output();
        ImageResult img = loadImage(file.string());
        if (!img.image) return std::nullopt;
        return *img.image;
    };
    auto still = shot("still", "[]");
    auto walked = shot("walked", R"([{"frame": 30, "axis": "Vertical", "value": 1}, {"frame": 120, "axis": "Vertical", "value": 0}])");
    ASSERT_TRUE(still && walked);
    ASSERT_EQ(still->pixels.size(), walked->pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i + 3 < still->pixels.size(); i += 4)
        differ += std::abs(int(still->pixels[i]) - int(walked->pixels[i])) + std::abs(int(still->pixels[i + 1]) - int(walked->pixels[i + 1])) > 24;
    EXPECT_GT(differ, still->pixels.size() / 4 / 10) << "a tenth of the picture changes after walking some metres";
}

} // namespace
} // namespace vorgo
