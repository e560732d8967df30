// The installation's options file: the render scale read back within its range, and one
// value written without losing what else the file says.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/options_file.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(OptionsFile, TheRenderScaleIsTakenWithinItsRangeAndOtherwiseTold) {
    struct Case {
        const char* text;
        float scale;
        const char* problem; // empty: none
    } cases[] = {
        {R"({"renderScale": 0.75})", 0.75f, ""},
        {R"({"renderScale": 1})", 1.0f, ""},
        {R"({"renderScale": 0.5, "ads": false})", 0.5f, ""},
        {R"({"renderScale": 0.2})", 1.0f, "field 'renderScale': expected a number from 0.5 to 1, got the number 0.2; ignored"},
        {R"({"renderScale": "half"})", 1.0f, "field 'renderScale': expected a number from 0.5 to 1"},
        {R"({"renderScale": 1e999})", 1.0f, "field 'renderScale'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RuntimeSettings s;
        std::vector<std::string> problems;
        applyOptionsText(c.text, "options.json", s, problems);
        EXPECT_FLOAT_EQ(s.renderScale, c.scale);
        if (*c.problem == 0) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        }
    }
}

TEST(OptionsFile, SavingAValueKeepsTheRestOfTheFile) {
    testing::TempDir dir;
    const auto file = dir.path() / "options.json";
    // No file yet: one is made.
    EXPECT_EQ(saveOptionValue(dir.path(), "renderScale", 0.75), "");
    RuntimeSettings s;
    std::vector<std::string> problems;
    readOptionsFile(dir.path(), s, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_FLOAT_EQ(s.renderScale, 0.75f);

    // What the player wrote stays, unknown fields too.
    dir.write("options.json", R"({"debugKeys": true, "mine": [1, 2], "renderScale": 1})");
    EXPECT_EQ(saveOptionValue(dir.path(), "renderScale", 0.6), "");
    auto j = nlohmann::json::parse(read(file));
    EXPECT_EQ(j["debugKeys"], true);
    EXPECT_EQ(j["mine"], nlohmann::json::array({1, 2}));
    EXPECT_DOUBLE_EQ(j["renderScale"].get<double>(), 0.6);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ("options.json.tmp" + std::to_string(::getpid()))));

    // A file that is not an object is nobody's to overwrite: it stays, and we say so.
    dir.write("options.json", "{\"debugKeys\": tru");
    const std::string error = saveOptionValue(dir.path(), "renderScale", 0.5);
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_EQ(read(file), "{\"debugKeys\": tru");
}

} // namespace
} // namespace vorgo
