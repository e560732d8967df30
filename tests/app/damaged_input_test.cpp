// Damaged files, settings and options given to the real program: each is refused or set
// aside with a message that says what and where, and nothing crashes, hangs or is lost.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/store_format.h"
#include "tests/support/program.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

namespace fs = std::filesystem;
using testing::Outcome;

// Runs the built program headless as a separate process on damaged input, and judges it by its
// exit status and what it prints. The first fixture writes a tiny content folder, and one test
// takes it through a table of cases: make the folder anew, damage it, run, compare. The second
// fixture works with the game's own content, or a copy of it, to follow stored values, a failed
// level change and a refused save. Each run gets a data folder inside a temporary directory, so
// the tests leave the player's settings alone. Status 2 stands for input that stops the program,
// status 0 for input that is set aside while the run goes on.
class DamagedInput : public ::testing::Test {
public: // the cases below work on the fixture through a reference

    // Held by pointer so that fresh() can put a new directory in its place between the cases of a
    // single test.
    std::unique_ptr<testing::TempDir> dir;

    // gtest calls this once per test, but the table runs many cases in one test, so the work is in
    // fresh(), which the loop can repeat.
    void SetUp() override { fresh(); }
    // A small content folder of its own: a floor to bake a navigation mesh on.
    void fresh() {
        // Comes first because write(), path() and data() all go through dir.
        dir = std::make_unique<testing::TempDir>();
        write("content/build.json", R"({"scenes": ["Start"]})");
        startScene(R"({"name": "Floor", "components": [{"type": "NavStaticBox", "size": [20, 1, 20]}]})");
        fs::create_directories(data());
    }
    // The texts are pasted in unparsed, which lets a case write what a JSON library would refuse
    // to hold, such as 1e999. Pass objects separated by commas, without the surrounding brackets,
    // as they are added here.
    void startScene(const std::string& objects, const std::string& settings = "{}") {
        write("content/scenes/Start.json", R"({"settings": )" + settings + R"(, "objects": [)" + objects + "]}");
    }
    fs::path path(const std::string& rel) const { return dir->path() / rel; }
    // Returns the full path so that a case can write a file and hand it over as an argument in one
    // expression.
    std::string write(const std::string& rel, const std::string& text) const {
        dir->write(rel, text);
        return path(rel).string();
    }
    // Something other than a regular file in a file's place.
    void replaceWith(const std::string& rel, const std::function<void(const fs::path&)>& make) const {
        // fresh() makes no templates or anim folder, so the parent may not exist yet.
        fs::create_directories(path(rel).parent_path());
        // mkfifo and create_symlink fail if the name is taken. Removing a file that is not there
        // is no error.
        fs::remove(path(rel));
        make(path(rel));
    }
    // Opening a fifo for reading normally waits for a writer, and none comes here, so a program
    // that simply opened it would hang.
    static void fifo(const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }
    static void linkLoop(const fs::path& p) {
        // The target does not exist yet, which a symbolic link allows; the next line makes it
        // point back at p, so that neither link leads to a file.
        fs::create_symlink(p.string() + ".other", p);
        fs::create_symlink(p, p.string() + ".other");
    }
    // Reading /dev/zero has no end, so a program that read until the end of the file would not
    // stop. The link leads to a device, hence the message about a regular file.
    static void zeros(const fs::path& p) { fs::create_symlink("/dev/zero", p); }
    std::string data() const { return path("data").string(); }
    std::string content() const { return path("content").string(); }

    Outcome run(std::vector<std::string> extra) {
        // The frame limit makes a run that accepts its input end by itself.
        std::vector<std::string> args = {"--headless", "--content", content(), "--data-dir", data(), "--frames", "30"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing::runProgram(VORGO_EXE, args, dir->path());
    }
};

// Repeats open, then inner, then close: deep(2, "[", "1", "]") gives [[1]].
std::string deep(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += open;
    s += inner;
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

TEST_F(DamagedInput, EachIsRefusedWithAMessageThatSaysWhatAndWhere) {
    // One row of the table: damage changes the folder and returns arguments to add, and every text
    // in says must appear on standard error.
    struct Case {
        const char* what;
        std::function<std::vector<std::string>(DamagedInput&)> damage; // returns extra arguments
        int status;
        std::vector<std::string> says;
    };
    // Each level opens an object and an array, so the nesting is about twice 10000. The lambda
    // that uses this string holds it by reference, which works because the cases run while it is
    // still in scope.
    const std::string deepChildren = deep(10000, R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}");
    const Case cases[] = {
        {"a number beyond a double in a scene",
         [](DamagedInput& t) {
             // 1e999 is well-formed JSON but beyond the largest double, about 1.8e308. The message
             // must quote it as written, not as infinity.
             t.startScene(R"({"name": "Crate", "components": [{"type": "Rigidbody", "mass": 1e999}]})");
             return std::vector<std::string>{};
         },
         2, {"scenes/Start.json: object 'Crate': component 'Rigidbody': field 'mass': the number 1e999, which is out of range"}},
        {"a number beyond a double in a template",
         [](DamagedInput& t) {
             // The message must name the template and its object 'Crate', where the number stands,
             // not the object 'Box' that uses it.
             t.write("content/templates/crate.json", R"({"name": "Crate", "components": [{"type": "Rigidbody", "mass": -1e999}]})");
             t.startScene(R"({"name": "Box", "template": "templates/crate.json"})");
             return std::vector<std::string>{};
         },
         2, {"templates/crate.json: object 'Crate': component 'Rigidbody': field 'mass': the number -1e999, which is out of range"}},
        {"a number beyond a double in an animation controller",
         [](DamagedInput& t) {
             // Two messages are expected: one for the scene's field that names the controller, one
             // for the place inside the controller file.
             t.write("content/anim/a.json", R"({"states": [{"name": "Idle", "speed": 1e999}]})");
             t.startScene(R"({"name": "Door", "components": [{"type": "Animator", "controller": "anim/a.json"}]})");
             return std::vector<std::string>{};
         },
         2, {"object 'Door': component 'Animator': field 'controller'",
             "anim/a.json: field 'states[0].speed': expected a number of 0 or more, got the number 1e999, which is out of range"}},
        {"a number beyond a double in the build list",
         [](DamagedInput& t) {
             // Entries count from 0, so the bad one after "Start" is entry 1. The good entry does
             // not save the run.
             t.write("content/build.json", R"({"scenes": ["Start", 1e999]})");
             return std::vector<std::string>{};
         },
         2, {"build.json: field 'scenes': entry 1: every entry is a scene name, got the number 1e999, which is out of range"}},
        {"a number beyond a double in an input script",
         [](DamagedInput& t) {
             // An out-of-range value gets the same message as one that is not a number.
             return std::vector<std::string>{"--input", t.write("s.json", R"([{"frame": 0, "axis": "Vertical", "value": 1e999}])")};
         },
         2, {"s.json: event 0: an axis event needs a number \"value\""}},
        {"a number beyond a double in options.json",
         [](DamagedInput& t) {
             // Options are not needed to run, so only this field is ignored and the status is 0.
             t.write("data/options.json", R"({"ads": 1e999})");
             return std::vector<std::string>{};
         },
         0, {"options.json: field 'ads': expected true or false, got the number 1e999, which is out of range; ignored"}},
        {"a template that includes itself through a child",
         [](DamagedInput& t) {
             // The cycle closes one level down, so the message points at the child 'Loop/Again'
             // and not at the root.
             t.write("content/templates/loop.json", R"({"name": "Loop", "children": [{"name": "Again", "template": "templates/loop.json"}]})");
             t.startScene(R"({"name": "L", "template": "templates/loop.json"})");
             return std::vector<std::string>{};
         },
         2, {"templates/loop.json: object 'Loop/Again': field 'template': template inclusion cycle: templates/loop.json -> templates/loop.json"}},
        {"two templates that include each other",
         [](DamagedInput& t) {
             // a includes b through a child, while b includes a at its root; the chain in the
             // message has to follow both kinds of step.
             t.write("content/templates/a.json", R"({"name": "A", "children": [{"name": "B", "template": "templates/b.json"}]})");
             t.write("content/templates/b.json", R"({"name": "B", "template": "templates/a.json"})");
             t.startScene(R"({"name": "X", "template": "templates/a.json"})");
             return std::vector<std::string>{};
         },
         2, {"template inclusion cycle: templates/a.json -> templates/b.json -> templates/a.json"}},
        {"a detail sample distance the navigation library crashes on",
         [](DamagedInput& t) {
             // The same floor as in fresh(), because a mesh must be baked for the setting to
             // matter. One bad value makes the program drop all the scene's navigation settings,
             // yet it runs on.
             t.startScene(R"({"name": "Floor", "components": [{"type": "NavStaticBox", "size": [20, 1, 20]}]})",
                          R"({"navigation": {"detailSampleDist": 1e-6}})");
             return std::vector<std::string>{};
         },
         0, {"navigation: detailSampleDist must be at least 1 cell; the scene's settings are refused and the defaults used"}},
        {"an agent far wider than the crowd",
         [](DamagedInput& t) {
             // Clamped rather than refused: the agent stays in the scene with radius 1, and the
             // status is 0.
             t.startScene(R"({"name": "Floor", "components": [{"type": "NavStaticBox", "size": [20, 1, 20]}]},
                            {"name": "Duck", "position": [0, 0.5, 0], "components": [{"type": "NavMeshAgent", "radius": 100000}]})");
             return std::vector<std::string>{};
         },
         0, {"NavMeshAgent on 'Duck': radius 100000", "is more than the navigation crowd allows; clamped to 1"}},
        {"an animation speed beyond a float",
         [](DamagedInput& t) {
             // 1e300 fits a double but not a float, whose limit is about 3.4e38, so the file
             // parses and the field is what refuses it. The message shows the parsed number,
             // 1e+300, instead of the text in the file.
             t.startScene(R"({"name": "Door", "components": [{"type": "Animator", "speed": 1e300}]})");
             return std::vector<std::string>{};
         },
         2, {"object 'Door': component 'Animator': field 'speed': the number 1e+300 is out of range"}},
        {"a scene name that leaves the content folder",
         [](DamagedInput& t) {
             t.write("outside/evil.json", R"({"objects": []})");
             // Names in the build list must be plain file names, so this one is refused for its
             // form.
             t.write("content/build.json", R"({"scenes": ["Start", "../../../outside/evil"]})");
             return std::vector<std::string>{};
         },
         2, {"build.json: field 'scenes': entry 1: scene name '../../../outside/evil' is not a plain file name in scenes/"}},
        {"a scene index beyond an int", [](DamagedInput&) { return std::vector<std::string>{"--scene", "2147483648"}; },
         2, {"--scene: no scene '2147483648' in the build list"}},
        {"a loop of links in place of a scene",
         [](DamagedInput& t) {
             // The scene written by fresh() is removed first, and the pair of links takes its
             // place.
             t.replaceWith("content/scenes/Start.json", linkLoop);
             return std::vector<std::string>{};
         },
         2, {"scenes/Start.json: cannot read", "it is a loop of symbolic links"}},
        {"a fifo in place of a scene",
         [](DamagedInput& t) {
             // A scene is required, so the status is 2, and the program must find out what the
             // file is without waiting for a writer.
             t.replaceWith("content/scenes/Start.json", fifo);
             return std::vector<std::string>{};
         },
         2, {"scenes/Start.json: cannot read", "it is not a regular file"}},
        {"a fifo in place of a template",
         [](DamagedInput& t) {
             t.replaceWith("content/templates/t.json", fifo);
             // The scene has to name the template, or the fifo would not be looked at.
             t.startScene(R"({"name": "T", "template": "templates/t.json"})");
             return std::vector<std::string>{};
         },
         2, {"templates/t.json: cannot read", "it is not a regular file"}},
        {"a fifo in place of the build list",
         [](DamagedInput& t) {
             t.replaceWith("content/build.json", fifo);
             return std::vector<std::string>{};
         },
         2, {"build.json: cannot read", "it is not a regular file"}},
        {"a fifo in place of an animation controller",
         [](DamagedInput& t) {
             t.replaceWith("content/anim/a.json", fifo);
             t.startScene(R"({"name": "Door", "components": [{"type": "Animator", "controller": "anim/a.json"}]})");
             return std::vector<std::string>{};
         },
         2, {"anim/a.json: cannot read", "it is not a regular file"}},
        {"a fifo in place of options.json",
         [](DamagedInput& t) {
             // The same fifo where an optional file belongs: a warning and status 0.
             t.replaceWith("data/options.json", fifo);
             return std::vector<std::string>{};
         },
         0, {"ignoring", "options.json: it is not a regular file"}},
        {"endless zeros as options.json",
         [](DamagedInput& t) {
             t.replaceWith("data/options.json", zeros);
             return std::vector<std::string>{};
         },
         0, {"ignoring", "options.json: it is not a regular file"}},
        {"endless zeros as the input script",
         [](DamagedInput& t) {
             t.replaceWith("zeros.json", zeros);
             // The script lies outside the content and data folders and is reached only through
             // this argument.
             return std::vector<std::string>{"--input", t.path("zeros.json").string()};
         },
         2, {"zeros.json: cannot read", "it is not a regular file"}},
        {"a fifo as the input script",
         [](DamagedInput& t) {
             t.replaceWith("fifo.json", fifo);
             return std::vector<std::string>{"--input", t.path("fifo.json").string()};
         },
         2, {"fifo.json: cannot read", "it is not a regular file"}},
        {"children nested 10000 deep",
         [&deepChildren](DamagedInput& t) {
             t.startScene(deepChildren);
             return std::vector<std::string>{};
         },
         2, {"scenes/Start.json: bad JSON at line 1", "nesting deeper than 200 levels"}},
        {"arrays nested 10000 deep in the scene settings",
         [](DamagedInput& t) {
             // Here the depth is in the settings and made of arrays alone, so the limit has to
             // hold for both kinds of nesting and outside the object list too.
             t.startScene(R"({"name": "Floor"})", R"({"fog": )" + deep(10000, "[", "1", "]") + "}");
             return std::vector<std::string>{};
         },
         2, {"scenes/Start.json: bad JSON", "nesting deeper than 200 levels"}},
        {"a value nested 10000 deep in an input script",
         [](DamagedInput& t) {
             // Input scripts must keep to the same limit of 200 levels as scenes.
             std::string event = R"([{"frame": 0, "set": "Floor:position", "value": )" + deep(10000, "[", "0", "]") + "}]";
             return std::vector<std::string>{"--input", t.write("deep.json", event)};
         },
         2, {"deep.json: bad JSON", "nesting deeper than 200 levels"}},
        {"bytes after a NUL in a scene",
         [](DamagedInput& t) {
             // The valid text is 15 characters long, so the NUL is at column 16. It is appended as
             // a character because a string built from a literal would end at the NUL and lose the
             // garbage.
             t.write("content/scenes/Start.json", std::string(R"({"objects": []})") + '\0' + "garbage");
             return std::vector<std::string>{};
         },
         2, {"scenes/Start.json: bad JSON at line 1, column 16: a NUL byte"}},
    };
    for (const Case& c : cases) {
        // Starts every case from an undamaged folder, so that no damage carries over to the next.
        fresh();
        std::vector<std::string> extra = c.damage(*this);
        Outcome r = run(extra);
        EXPECT_EQ(r.status, c.status) << c.what << ":\n" << r.err;
        // Each text is looked for by itself; their order on standard error is not checked.
        for (const std::string& s : c.says) EXPECT_TRUE(r.errHas(s)) << c.what << ": no \"" << s << "\" in\n" << r.err;
    }
}

// The game's own content: the menu's GameManager, its loading panel and its stored keys.
class DamagedProgress : public ::testing::Test {
protected:
    // gtest makes a new fixture for every test, so each starts with an empty directory, while the
    // runs within one test share it and its store.
    testing::TempDir dir;
    std::string data() const { return (dir.path() / "data").string(); }
    // Adds no arguments of its own: each test passes its data folder, and without --content the
    // program uses its default content.
    Outcome run(std::vector<std::string> args) { return testing::runProgram(VORGO_EXE, std::move(args), dir.path()); }
    std::string script(const std::string& name, const std::string& text) {
        dir.write(name, text);
        return (dir.path() / name).string();
    }
};

TEST_F(DamagedProgress, StoredValuesOutOfRangeAreNeitherTakenNorOverflowed) {
    // A hand-edited store: a sensitivity of NaN, a level index at the top of an int.
    StoreEntries entries = {{"levelmanager", StoreValue::ofInt(2147483647)},
                            {"looksens", StoreValue::ofFloat(std::numeric_limits<float>::quiet_NaN())}};
    // Written with the store's own encoder, so the file itself is well formed and only the values
    // are bad.
    dir.write("data/settings.store", encodeStoreFile(entries));
    auto next = script("next.json", R"([{"frame": 1, "call": "tag:GameManager:GameManager.nextLevel"}])");
    // No input script in this run: it only reads the sensitivity back after loading the store.
    Outcome r = run({"--headless", "--data-dir", data(), "--frames", "2", "--print", "tag:GameManager:GameManager.looksens"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.outHas("nan")) << r.out;

    // Uses the same data folder, so the level index is still 2147483647 when nextLevel is called.
    r = run({"--headless", "--data-dir", data(), "--input", next, "--frames", "30", "--print-store"});
    EXPECT_EQ(r.status, 0) << r.err;
    // One more would overflow an int. The stored value must stay as it was, and the next line
    // checks that the game still gets to a scene.
    EXPECT_TRUE(r.outHas("levelmanager=2147483647\n")) << r.out;
    EXPECT_TRUE(r.errHas("scene: Park (1)")) << r.err;
}

TEST_F(DamagedProgress, ALevelThatFailsToLoadTakesTheLoadingPanelDown) {
    // Damages a copy, so the game's own content stays as it is for the other tests.
    fs::copy(VORGO_CONTENT, dir.path() / "content", fs::copy_options::recursive);
    fs::path park = dir.path() / "content/scenes/Park.json";
    std::string text = testing::slurp(park);
    // Finds the first mass in the file and relies on exactly one space after the colon.
    size_t mass = text.find("\"mass\": ");
    ASSERT_NE(mass, std::string::npos);
    // Replaces the key and its number up to the next comma, line end or brace, which stays:
    // "mass": 12, becomes "mass": 1e999, with its comma. This is done on the text because parsing
    // and writing it again could not carry 1e999.
    text.replace(mass, text.find_first_of(",\n}", mass) - mass, "\"mass\": 1e999");
    dir.write("content/scenes/Park.json", text);
    std::string content = (dir.path() / "content").string();

    // Started at the Park itself: status 2, and the message names file, object and field.
    Outcome r = run({"--headless", "--content", content, "--data-dir", data(), "--scene", "Park", "--frames", "5"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.errHas("scenes/Park.json: object 'Yard/Crate': component 'Rigidbody': field 'mass': the number 1e999"))
        << r.err;

    // Reached from the menu: the menu stays, without its loading panel.
    auto newGame = script("new.json", R"([{"frame": 2, "call": "tag:GameManager:GameManager.newGame"}])");
    // Frame 2 asks for the new game, and the rest of the 60 frames give the load time to fail and
    // the panel time to go before its state is printed.
    r = run({"--headless", "--content", content, "--data-dir", data(), "--input", newGame, "--frames", "60", "--print",
             "UI/Loading:active"});
    // Status 0 here, against 2 above: the same broken scene stops the program at start, but not
    // once another scene is running.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.errHas("scene 'Park' was not loaded; the current scene stays")) << r.err;
    EXPECT_TRUE(r.outHas("UI/Loading:active=false")) << r.out;
}

// The stored settings cannot be written: one line on standard error says where and why.
TEST_F(DamagedProgress, SettingsThatCannotBeWrittenAreReportedOnce) {
    // A folder where the temporary file goes (with something in it, so that the leftover
    // clean-up at start cannot take it away) refuses the write, for root too.
    dir.write("data/settings.store.tmp/keep", "");
    // Two calls, four frames apart, so that a repeated report would have the chance to show up.
    auto settings = script("settings.json", R"([{"frame": 1, "call": "tag:GameManager:GameManager.SettingsOff"},
                                                {"frame": 5, "call": "tag:GameManager:GameManager.SettingsOff"}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--input", settings, "--frames", "10"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The full text is expected, with both paths and the system's reason, since the folder in the
    // way gives "Is a directory".
    const std::string line = "stored settings could not be written to " + data() + "/settings.store (cannot create " +
                             data() + "/settings.store.tmp: Is a directory)";
    size_t at = r.err.find(line);
    EXPECT_NE(at, std::string::npos) << r.err;
    // Searches on from the end of the first report with a shorter phrase, so that a second one
    // with another path or reason would be caught too.
    EXPECT_EQ(r.err.find("could not be written", at + line.size()), std::string::npos) << r.err;
}

} // namespace
} // namespace vorgo
