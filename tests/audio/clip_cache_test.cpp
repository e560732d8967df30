// Rendered clips kept on disk: read back the same, rendered again when the recipe changes
// or the file is damaged, and never a reason for a clip to go missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/audio/clip_bank.h"

namespace vorgo {
namespace {

namespace fs = std::filesystem;

// Runs several clip banks over one cache folder, one after another, as successive runs of the
// program would. The tests compare samples, count recipes rendered against recipes loaded, and
// collect the problems a bank reports. The recipe text holds two recipes but yields three clips,
// since step has two variants; files and counts go by recipe, so a fresh folder gives two rendered
// and two files. Damage is done to a file between banks, and the next bank has to notice it.
const char* kRecipes = R"({"clips":[{"name":"step","variants":2,"layers":[{"kind":"noise","duration":0.05}]},
                                     {"name":"hum","length":0.3,"layers":[{"kind":"tone","freq":110}]}]})";

class ClipCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of one
        // another's folders.
        folder = fs::temp_directory_path() / ("vorgo-clip-cache-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would turn the first render into a
        // load and upset the counts.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // A bank as a run makes it: the cache set, then the recipes.
    std::unique_ptr<ClipBank> bank(const char* text = kRecipes) {
        auto b = std::make_unique<ClipBank>();
        // The folder has to be set before the recipes, because a bank that is not deferred renders
        // or loads them while it takes the text in.
        b->setCacheFolder(folder);
        EXPECT_TRUE(b->loadRecipeText(text, "a.json").empty());
        return b;
    }

    fs::path folder;
};

TEST_F(ClipCacheTest, ASecondRunReadsTheSameSamplesBack) {
    auto first = bank();
    EXPECT_EQ(first->cacheStats().rendered, 2);
    EXPECT_TRUE(fs::exists(folder / "hum.clips"));
    EXPECT_TRUE(fs::exists(folder / "step.clips"));
    EXPECT_TRUE(first->takeCacheProblems().empty());

    auto second = bank();
    EXPECT_EQ(second->cacheStats().loaded, 2);
    EXPECT_EQ(second->cacheStats().rendered, 0);
    for (const char* name : {"hum", "step_1", "step_2"}) {
        ASSERT_TRUE(second->find(name)) << name;
        // The samples are compared exactly, so the file must keep them without any rounding.
        EXPECT_EQ(second->find(name)->samples(), first->find(name)->samples()) << name;
        EXPECT_EQ(second->find(name)->channels(), first->find(name)->channels()) << name;
    }
    EXPECT_TRUE(second->takeCacheProblems().empty());

    // Deferred banks (headless runs) read a recipe when one of its clips is asked for.
    ClipBank later;
    later.setDeferred(true);
    later.setCacheFolder(folder);
    later.loadRecipeText(kRecipes, "a.json");
    ASSERT_TRUE(later.find("step_2"));
    // Asking for step_2 loads the whole step recipe as one; hum was not asked for and stays
    // uncounted.
    EXPECT_EQ(later.cacheStats().loaded, 1);
    EXPECT_EQ(later.find("step_2")->samples(), first->find("step_2")->samples());
}

TEST_F(ClipCacheTest, AChangedRecipeRendersAgain) {
    bank();
    auto changed = bank(R"({"clips":[{"name":"hum","length":0.3,"layers":[{"kind":"tone","freq":220}]}]})");
    EXPECT_EQ(changed->cacheStats().rendered, 1);
    EXPECT_EQ(changed->cacheStats().loaded, 0);
    EXPECT_TRUE(changed->takeCacheProblems().empty()) << "an old file is no fault";
    // This bank has no cache folder, so its samples are a fresh rendering to hold the cached
    // bank's against. A stale 110 tone would differ from it.
    ClipBank plain;
    plain.loadRecipeText(R"({"clips":[{"name":"hum","length":0.3,"layers":[{"kind":"tone","freq":220}]}]})", "b.json");
    EXPECT_EQ(changed->find("hum")->samples(), plain.find("hum")->samples());
    EXPECT_EQ(bank(R"({"clips":[{"name":"hum","length":0.3,"layers":[{"kind":"tone","freq":220}]}]})")
                  ->cacheStats()
                  .loaded,
              1)
        << "the file now holds the new sound";
}

TEST_F(ClipCacheTest, ADamagedFileIsToldRenderedAnewAndRewritten) {
    const auto reference = bank();
    const fs::path file = folder / "hum.clips";
    const auto size = fs::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    } cases[] = {
        {"a flipped sample byte",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(std::streamoff(size / 2));
             // A file stream has one position for reading and writing. The second seek returns to
             // the byte just read, and a seek is also required when going from reading to writing.
             char c = 0;
             f.read(&c, 1);
             f.seekp(std::streamoff(size / 2));
             // XOR with a value other than zero changes the byte whatever it was, so the damage is
             // certain.
             c = char(c ^ 0x5a);
             f.write(&c, 1);
         }},
        {"cut short", [&] { fs::resize_file(file, size - 100); }},
        {"cut to its header", [&] { fs::resize_file(file, 12); }},
        {"another kind of file", [&] { std::ofstream(file, std::ios::trunc) << "not a cache file at all"; }},
        {"one byte too many", [&] { std::ofstream(file, std::ios::app | std::ios::binary) << 'x'; }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        bank(); // puts the good file back
        d.apply();
        auto run = bank();
        // Just hum is rendered; step's file is untouched and still loads, which also keeps the
        // problems at one.
        EXPECT_EQ(run->cacheStats().rendered, 1);
        auto problems = run->takeCacheProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("hum.clips"), std::string::npos) << problems[0];
        ASSERT_TRUE(run->find("hum"));
        EXPECT_EQ(run->find("hum")->samples(), reference->find("hum")->samples());
        EXPECT_EQ(fs::file_size(file), size) << "written anew";
    }
}

TEST_F(ClipCacheTest, AFolderThatCannotBeWrittenLosesNoClip) {
    // A plain file takes the folder's name, so the audio folder below it cannot be created. The
    // clips must then come from rendering alone, with the failure reported as a problem.
    std::ofstream(folder.string()) << "a file where the folder should be";
    ClipBank b;
    b.setCacheFolder(folder / "audio");
    b.loadRecipeText(kRecipes, "a.json");
    EXPECT_TRUE(b.find("hum"));
    EXPECT_TRUE(b.find("step_2"));
    EXPECT_FALSE(b.takeCacheProblems().empty());
    fs::remove(folder);
}

} // namespace
} // namespace vorgo
