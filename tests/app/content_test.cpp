// Every scene of the game's own build list loads without errors and runs a few frames.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/ads.h"
#include "engine/app/runtime.h"
#include "engine/audio/clip_bank.h"

namespace vorgo {
namespace {

TEST(Content, EverySceneOfTheBuildListLoadsAndRuns) {
    RuntimeOptions opt;
    opt.contentDir = defaultContentDir();
    opt.ads = std::make_unique<LocalAdService>();
    Runtime rt(std::move(opt));
    auto errors = rt.loadBuildList();
    ASSERT_EQ(errors, std::vector<std::string>{});
    ASSERT_GE(rt.scenes().sceneCount(), 10);
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) {
        SCOPED_TRACE(rt.scenes().scenes()[i]);
        EXPECT_EQ(rt.loadScene(i), std::vector<std::string>{});
        rt.frames(5);
        EXPECT_NE(rt.world().findWithTag("GameManager"), nullptr) << "every scene has its game manager";
    }
}

// Every sound that a scene or template names is in the clip bank: a clip of a recipe with
// variants is "name_1" and on, never the bare name, which plays nothing.
TEST(Content, EveryClipThatAnAudioSourceNamesIsInTheClipBank) {
    namespace fs = std::filesystem;
    ClipBank bank;
    bank.setDeferred(true);
    ASSERT_TRUE(bank.loadRecipeFolder((defaultContentDir() / "audio").string()).empty());
    const std::vector<std::string> names = bank.names();
    const std::set<std::string> known(names.begin(), names.end());
    int sources = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : fs::recursive_directory_iterator(defaultContentDir() / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << entry.path();
            std::vector<const nlohmann::json*> todo = {&doc};
            while (!todo.empty()) {
                const nlohmann::json& j = *todo.back();
                todo.pop_back();
                if (j.is_object() && j.value("type", "") == "AudioSource" && j.contains("clip") && j["clip"].is_string()) {
                    ++sources;
                    EXPECT_TRUE(known.count(j["clip"].get<std::string>()))
                        << entry.path().filename() << ": no clip '" << j["clip"].get<std::string>() << "'";
                }
                if (j.is_structured())
                    for (const auto& v : j) todo.push_back(&v);
            }
        }
    EXPECT_GT(sources, 20);
}

} // namespace
} // namespace vorgo
