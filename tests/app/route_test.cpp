// The story can be finished: the route from the menu's New Game to the ending panel,
// played by the real program with teleports and presses only, as a player would.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kRoutes = std::filesystem::path(VORGO_CONTENT) / "routes";

// The last frame of a route's own events.
long lastFrame(const Json& events) {
    long last = -1;
    for (const Json& e : events) last = std::max(last, e["frame"].get<long>());
    return last;
}

Json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return Json::parse(in);
}

TEST(Route, FromNewGameThroughTheCellarTheMineAndTheCarsEscapeToTheEndingPanel) {
    const Json ending = readJson(kRoutes / "to-the-ending.json");
    ASSERT_EQ(ending["after"], "to-the-garage.json");
    const Json garage = readJson(kRoutes / ending["after"].get<std::string>());
    for (const Json* r : {&garage, &ending["events"]})
        for (const Json& e : *r) EXPECT_FALSE(e.contains("call")) << "teleports and presses only: " << e.dump();
    // Both routes, and a few seconds of the ending.
    const long frames = lastFrame(garage) + 1 + lastFrame(ending["events"]) + 180;

    testing::TempDir dir;
    testing::Outcome r = testing::runProgram(
        VORGO_EXE,
        {"--headless", "--no-ads", "--data-dir", (dir.path() / "data").string(), "--input", (kRoutes / "to-the-ending.json").string(),
         "--frames", std::to_string(frames), "--print-store", "--print", "EndingUI/EndingPanel:active"},
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.outHas("EndingUI/EndingPanel:active=true\n")) << r.out;
    for (const char* key : {"Canister=1\n", "MysteryKey=1\n", "DungeonSave=2\n", "CarEscaped=1\n", "AfterCrashScenePlayed=1\n",
                            "BonusLevelSave=1\n", "AttackVorgoDungeon=-2\n", "CollectIndex15=1\n"})
        EXPECT_TRUE(r.outHas(key)) << key << r.out;
    // The later scenes, in the order the route takes them.
    size_t at = 0;
    for (const char* scene : {"scene: Dungeon (5)\n", "scene: Mine (6)\n", "scene: BonusLevel (8)\n", "scene: Mine (6)\n",
                              "scene: Escape (7)\n"}) {
        at = r.err.find(scene, at);
        ASSERT_NE(at, std::string::npos) << scene << r.err;
    }
    EXPECT_FALSE(r.errHas("input script")) << "every press found what it was meant for: " << r.err;
}

} // namespace
} // namespace vorgo
