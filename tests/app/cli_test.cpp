// Runs the real program as scripts outside the project do.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/program.h"
#include "engine/app/runtime.h"
#include "tests/support/temp_dir.h"

namespace vorgo {
namespace {

using testing::Outcome;
using testing::slurp;

class Cli : public ::testing::Test {
protected:
    testing::TempDir dir;

    std::string file(const std::string& name, const std::string& text) {
        dir.write(name, text);
        return (dir.path() / name).string();
    }
    std::string data() const { return (dir.path() / "data").string(); }

    Outcome run(std::vector<std::string> args) { return testing::runProgram(VORGO_EXE, std::move(args), dir.path()); }
};

TEST_F(Cli, ANewGameFromTheMenuLoadsTheParkAndIsStored) {
    auto script = file("s.json", R"([{"frame": 2, "call": "tag:GameManager:GameManager.newGame"}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--input", script, "--frames", "120", "--print-store"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.errHas("scene: MenuUpd1 (0)\n")) << r.err;
    EXPECT_TRUE(r.errHas("scene: Park (1)\n")) << r.err;
    EXPECT_TRUE(r.outHas("newGameStarted=1\n")) << r.out;

    // The next launch finds it, and the menu now offers Continue.
    r = run({"--headless", "--data-dir", data(), "--frames", "2", "--print-store", "--print",
             "UI/Menu/Continue:active"});
    EXPECT_TRUE(r.outHas("newGameStarted=1\n")) << r.out;
    EXPECT_TRUE(r.outHas("UI/Menu/Continue:active=true\n")) << r.out;
}

TEST_F(Cli, AGarbageStoreIsMovedAsideWithOneMessageAndTheGameStarts) {
    std::string junk(300, '\0');
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 37 + 11);
    dir.write("data/settings.store", junk);
    Outcome r = run({"--headless", "--data-dir", data(), "--frames", "3", "--print-store"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.errHas("scene: MenuUpd1 (0)")) << r.err;
    size_t lines = 0;
    std::istringstream in(r.err);
    for (std::string line; std::getline(in, line);)
        if (line.find("moved") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u) << r.err;
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
        if (e.path().filename() != "settings.store" && slurp(e.path()) == junk) kept = true;
    EXPECT_TRUE(kept) << "the damaged file is kept next to the new one";
}

TEST_F(Cli, ScriptsClickSetAndCallAndPrintsReadFieldsAndPseudoFields) {
    auto script = file("s.json", R"([
        {"frame": 0, "set": "tag:GameManager:position", "value": [1, 2.5, -3]},
        {"frame": 0, "set": "UI/Menu/Exit:active", "value": false},
        {"frame": 1, "set": "tag:GameManager:GameManager.PortalIndex", "value": 4},
        {"frame": 2, "click": "UI/Menu/NewGame"}
    ])");
    Outcome r = run({"--headless", "--data-dir", data(), "--input", script, "--frames", "10", "--print",
                 "tag:GameManager:position", "--print", "UI/Menu/Exit:active", "--print",
                 "tag:GameManager:GameManager.PortalIndex", "--print", "name:NoSuchThing:position", "--print",
                 "UI/Loading:active"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "tag:GameManager:position=1.0 2.5 -3.0\n"
              "UI/Menu/Exit:active=false\n"
              "tag:GameManager:GameManager.PortalIndex=4\n"
              "name:NoSuchThing=missing\n"
              "UI/Loading:active=true\n");
}

TEST_F(Cli, GameLogLinesGoToStandardOutputAsTheGameWritesThem) {
    auto script = file("s.json", R"([{"frame": 1, "call": "tag:GameManager:GameManager.nextLevel"}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--scene", "Park", "--input", script, "--frames", "30"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Ad Here\n");
    EXPECT_TRUE(r.errHas("scene: Park (1)\nscene: Shed and Area (2)\n")) << r.err;
}

// The way out of the Park: stand before the stone duck by the pond, and the cutscene
// that follows ends in the shed.
TEST_F(Cli, LookingAtTheStatueInTheParkLeadsToTheShed) {
    auto script = file("statue.json", R"([{"frame": 1, "set": "tag:Player:position", "value": [5.6, 1, 0.3]}, {"frame": 1, "set": "tag:Player:rotation", "value": [0, 90, 0]}, {"frame": 1, "set": "tag:Player:ForCamRotate._RotatingY", "value": -90}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--scene", "Park", "--input", script, "--frames", "400",
                     "--print-store"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.errHas("scene: Park (1)\nscene: Shed and Area (2)\n")) << r.err;
    EXPECT_TRUE(r.outHas("levelmanager=1\n")) << r.out;
}

// As scripts outside the project drive the game: open the kitchen drawer and take the
// crowbar from it, then leave through the front door; the portal stores what it carries.
TEST_F(Cli, TheCrowbarTakenInTheHouseIsStoredByItsFrontDoor) {
    auto script = file("crowbar.json", R"([{"frame": 2, "set": "tag:Player:position", "value": [6.5, 1, 16.7]}, {"frame": 2, "set": "tag:Player:rotation", "value": [0, 90, 0]}, {"frame": 2, "set": "tag:Player:ForCamRotate._RotatingY", "value": -90}, {"frame": 3, "set": "FPSController/FirstPersonCharacter:rotation", "value": [35, 90, 0]}, {"frame": 15, "key": "E", "down": true}, {"frame": 16, "key": "E", "down": false}, {"frame": 60, "key": "E", "down": true}, {"frame": 61, "key": "E", "down": false}, {"frame": 70, "set": "tag:Player:position", "value": [-1, 1, 14.7]}, {"frame": 71, "set": "FPSController/FirstPersonCharacter:rotation", "value": [0, 180, 0]}, {"frame": 70, "set": "tag:Player:rotation", "value": [0, 180, 0]}, {"frame": 70, "set": "tag:Player:ForCamRotate._RotatingY", "value": -180}, {"frame": 85, "click": "PlayerUI/InteractiveControls/ActionButton"}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--scene", "House1Floor", "--input", script, "--frames",
                     "200", "--print-store"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.outHas("CrowBar=1\n")) << r.out;
    EXPECT_TRUE(r.outHas("PortalIndex=1\n")) << r.out;
    EXPECT_TRUE(r.outHas("levelmanager=1\n")) << r.out;
    EXPECT_TRUE(r.errHas("scene: Shed and Area (2)\n")) << r.err;
}

// The hunt, as a script plays it: the player stands in the hall in front of Vorgo's sight.
// He raises the alarm and chases (Stop is his chase flag) within a second; the player
// stays put, is caught, and the house loads again.
TEST_F(Cli, VorgoSeesThePlayerInTheHallChasesAndCatchesHimAndTheHouseRestarts) {
    auto script = file("hunt.json", R"([{"frame": 1, "set": "tag:Enemy:position", "value": [-1, 0.05, 22.5]}, {"frame": 1, "set": "tag:Enemy:rotation", "value": [0, 180, 0]}, {"frame": 1, "set": "tag:Player:position", "value": [-1, 1, 15]}, {"frame": 1, "set": "tag:Player:rotation", "value": [0, 0, 0]}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--scene", "House1Floor", "--input", script, "--frames", "60",
                     "--print", "tag:Enemy:AICharacterControl.Stop"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "tag:Enemy:AICharacterControl.Stop=true\n");

    r = run({"--headless", "--data-dir", data(), "--scene", "House1Floor", "--input", script, "--frames", "600"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string loaded = "scene: House1Floor (3)\n";
    size_t first = r.err.find(loaded);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(loaded, first + loaded.size()), std::string::npos) << r.err;
}

// The map on the workbench by the garage, taken with one press after a teleport
// (content/routes/take-the-map.json, as the levels' README runs it): stored with the
// other slots, the mine's open door shown at once; the next run finds the map gone and
// the door still open.
TEST_F(Cli, TheMapTakenInTheAreaIsStoredAndTheMineStaysOpen) {
    // After the first visit's wake-up, which holds the controls until it ends (4.5 s).
    const std::string script = (defaultContentDir() / "routes/take-the-map.json").string();
    const std::string map = "Collectables/MapCollectable (1)";
    Outcome r = run({"--headless", "--no-ads", "--data-dir", data(), "--scene", "Shed and Area", "--input", script,
                     "--frames", "340", "--print-store", "--print", "MineEntrance/DoorsOpen:active"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.outHas("ok\nok1\n")) << r.out;
    EXPECT_TRUE(r.outHas("CollectIndex15=1\n")) << r.out;
    EXPECT_TRUE(r.outHas("CollectIndex3=0\n")) << r.out;
    EXPECT_TRUE(r.outHas("MineEntrance/DoorsOpen:active=true\n")) << r.out;

    r = run({"--headless", "--no-ads", "--data-dir", data(), "--scene", "Shed and Area", "--frames", "5", "--print",
             map + ":active", "--print", "MineEntrance/DoorsOpen:active", "--print", "MineEntrance/DoorsClosed:active"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, map + ":active=false\nMineEntrance/DoorsOpen:active=true\nMineEntrance/DoorsClosed:active=false\n");
}

// The story route kept with the game, run as its README says: from the menu's New Game
// to the open garage with teleports and presses only. It ends in the grounds with every
// item and change of the way stored. The frames: its last event and three seconds.
TEST_F(Cli, TheRouteToTheGarageTakesANewGameIntoTheOpenGarage) {
    const std::string route = (defaultContentDir() / "routes/to-the-garage.json").string();
    nlohmann::json events = nlohmann::json::parse(slurp(route));
    ASSERT_TRUE(events.is_array() && !events.empty());
    long last = 0;
    for (const auto& e : events) {
        EXPECT_FALSE(e.contains("call")) << "presses and teleports only: " << e.dump();
        if (e.contains("set")) {
            const std::string what = e["set"].get<std::string>();
            EXPECT_TRUE(what.rfind("tag:Player:", 0) == 0 || what.rfind("FPSController/", 0) == 0)
                << "only the player is set: " << what;
        }
        last = std::max(last, e["frame"].get<long>());
    }
    Outcome r = run({"--headless", "--no-ads", "--data-dir", data(), "--input", route, "--frames",
                     std::to_string(last + 180), "--print-store", "--print", "FPSController:position", "--print",
                     "Garage/Inside:active"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string line = "scene: ";
    const size_t lastScene = r.err.rfind(line);
    ASSERT_NE(lastScene, std::string::npos) << r.err;
    EXPECT_EQ(r.err.substr(lastScene, r.err.find('\n', lastScene) - lastScene), "scene: Shed and Area (2)") << r.err;
    for (const char* kept : {"HairPin=1", "CrowBar=1", "GarageKey=1", "MysteryKey=1", "GardenScissors=1", "DamagedHand=0",
                             "BandageCutted=1", "CloseBoardsItem=1", "BirdHouseOpened=1", "FenceCloset=1",
                             "StairAtticDowned=1"})
        EXPECT_TRUE(r.outHas(std::string(kept) + "\n")) << kept << "\n" << r.out;
    EXPECT_TRUE(r.outHas("Garage/Inside:active=true\n")) << "in the garage: " << r.out;
}

TEST_F(Cli, BadOptionsScriptsAndScenesExitWithStatusTwoAndAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string badJson = file("bad.json", "[\n {\"frame\": 1,, }\n]");
    const std::string badEvent = file("event.json", R"([{"frame": 1, "jump": true}])");
    const std::string badFrame = file("frame.json", R"([{"frame": -1, "key": "E", "down": true}])");
    const std::string badMouse = file("mouse.json", R"([{"frame": 1, "mouse": [3]}])");
    const std::string circle = file("circle.json", R"({"after": "round.json", "events": []})");
    file("round.json", R"({"after": "circle.json", "events": []})");
    const std::string noEvents = file("noevents.json", R"({"after": "event.json"})");
    const std::string afterMissing = file("aftermissing.json", R"({"after": "gone.json", "events": []})");
    file("content/build.json", R"({"scenes": ["Broken"]})");
    file("content/scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"--frames", "abc"}, "abc"},
        {{"--frames"}, "--frames"},
        {{"--dt", "-1"}, "--dt"},
        {{"--seed", "x"}, "--seed"},
        {{"--scene", "Nowhere"}, "Nowhere"},
        {{"--scene", "42"}, "42"},
        {{"--input", (dir.path() / "none.json").string()}, "none.json"},
        {{"--input", badJson}, "line 2"},
        {{"--input", badEvent}, "event 0"},
        {{"--input", badFrame}, "frame"},
        {{"--input", badMouse}, "\"mouse\""},
        {{"--input", circle}, "circle"},
        {{"--input", noEvents}, "\"events\""},
        {{"--input", afterMissing}, "gone.json"},
        {{"--print", "nonsense"}, "nonsense"},
        {{"--shot", "garage.png"}, "garage.png"},
        {{"--shot", "0:first.png"}, "0:first.png"},
        {{"--shot", "12:a.png"}, "--headless draws nothing"},
        {{"--content", (dir.path() / "content").string()}, "object 'X'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data(), "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << c.args[0] << ": " << r.err;
        EXPECT_TRUE(r.errHas(c.says)) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args[0];
    }
}

// A route that goes on from another: its frames count on from the other's last event.
TEST_F(Cli, AScriptGoesOnWhereTheOneItNamesEnds) {
    file("first.json", R"([{"frame": 3, "set": "tag:Player:position", "value": [2, 1, 2]}])");
    const std::string second = file("second.json", R"({"after": "first.json", "events": [
        {"frame": 2, "set": "tag:Player:position", "value": [4, 1, 4]}]})");
    struct Case {
        const char* frames;
        const char* says;
    };
    for (const Case& c : {Case{"6", "position=2.0 "}, Case{"7", "position=4.0 "}}) {
        Outcome r = run({"--headless", "--data-dir", data(), "--scene", "Park", "--input", second, "--frames", c.frames,
                         "--print", "tag:Player:position"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.outHas(c.says)) << c.frames << ": " << r.out;
    }
}

TEST_F(Cli, HeadlessRunsNeverCaptureTheMouseSoItsMotionChangesNothing) {
    // A press and a drag on the look panel, a click on the open view; with the captured
    // mouse's motion in between, and without.
    const std::string events = R"(
        {"frame": 5, "pointer": "down", "id": 0, "x": 900, "y": 400},
        {"frame": 8, "pointer": "move", "id": 0, "x": 960, "y": 380},
        {"frame": 12, "pointer": "up", "id": 0, "x": 960, "y": 380},
        {"frame": 20, "pointer": "down", "id": 0, "x": 200, "y": 400},
        {"frame": 21, "pointer": "up", "id": 0, "x": 200, "y": 400})";
    Outcome without = run({"--headless", "--data-dir", data(), "--scene", "Park", "--frames", "40", "--input",
                           file("plain.json", "[" + events + "]"), "--print", "FPSController:rotation", "--print",
                           "PlayerUI/Controls/LookPanel/Hint:active"});
    Outcome with = run({"--headless", "--data-dir", data(), "--scene", "Park", "--frames", "40", "--input",
                        file("mouse.json", "[" + events + R"(,
                            {"frame": 25, "mouse": [300, -40]}, {"frame": 26, "mouse": [300, 0]}])"),
                        "--print", "FPSController:rotation", "--print", "PlayerUI/Controls/LookPanel/Hint:active"});
    ASSERT_EQ(with.status, 0) << with.err;
    EXPECT_EQ(with.out, without.out);
    EXPECT_TRUE(with.outHas("Hint:active=true")) << "the touch hint stays where nothing captures";
    EXPECT_FALSE(with.outHas("rotation=-0.0 0.0 0.0")) << "the drag turned the view: " << with.out;
}

TEST_F(Cli, TouchSwapsTheKeyboardForTheOnScreenJoystick) {
    struct Case {
        std::vector<std::string> extra;
        const char* says;
    };
    const Case cases[] = {
        {{}, "FPSController:FirstPersonController.PcControls=true\nPlayerUI/Controls/JoystickArea:active=false\n"},
        {{"--touch"}, "FPSController:FirstPersonController.PcControls=false\nPlayerUI/Controls/JoystickArea:active=true\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", data(), "--scene", "Park", "--frames", "3",
                                         "--print", "FPSController:FirstPersonController.PcControls",
                                         "--print", "PlayerUI/Controls/JoystickArea:active"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.says);
    }
    EXPECT_TRUE(run({"--help"}).outHas("--touch"));
}

// The cannon arena from the command line: onto the start plate, four copies down (set by
// the script), caught; the record is in the store at the end of the run.
TEST_F(Cli, TheCannonArenaStoresTheRecordOfARun) {
    auto script = file("arena.json", R"([{"frame": 10, "axis": "Vertical", "value": 1},
                                         {"frame": 70, "axis": "Vertical", "value": 0},
                                         {"frame": 80, "set": "tag:GameManager:Record.vorgoCounter", "value": 4}])");
    Outcome r = run({"--headless", "--data-dir", data(), "--scene", "BonusLevel", "--input", script, "--frames", "1800",
                     "--print-store", "--print", "FPSController:LosePlayer.Catched"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.outHas("FPSController:LosePlayer.Catched=true\n")) << r.out;
    EXPECT_TRUE(r.outHas("recordCounter=4\n")) << r.out;
    EXPECT_TRUE(r.outHas("musicIndex=1\n")) << r.out;
    EXPECT_TRUE(r.outHas("BonusLevelSave=1\n")) << r.out;
}

// The number after `key=` on its own line of the output; -1 without one.
int printed(const std::string& out, const std::string& key) {
    const std::string lines = "\n" + out;
    const size_t at = lines.find("\n" + key + "=");
    return at == std::string::npos ? -1 : std::atoi(lines.c_str() + at + key.size() + 2);
}

// The duck arena from the command line (content/routes/duck-arena.json, as the scenes'
// README runs it): onto the start ring, then Q every sixth of a second while the first
// muscle duck's throws come in (so that one punch meets the first box, whatever the
// timing), and nothing more: the ducks knocked out are counted, the next throw gets the
// player and the record is stored.
TEST_F(Cli, TheDuckArenaCountsTheDucksKnockedOutWithPunchedBoxesAndStoresTheRecord) {
    const std::string script = (defaultContentDir() / "routes/duck-arena.json").string();
    Outcome r = run({"--headless", "--no-ads", "--data-dir", data(), "--scene", "BonusLevel 2", "--input", script,
                     "--frames", "1800", "--print", "name:DuckController:DuckControllerBonus.KilledDucks",
                     "--print", "name:DieCam:active", "--print-store"});
    ASSERT_EQ(r.status, 0) << r.err;
    const int kills = printed(r.out, "name:DuckController:DuckControllerBonus.KilledDucks");
    EXPECT_GE(kills, 1) << r.out;
    EXPECT_TRUE(r.outHas("name:DieCam:active=true\n")) << "hit by a later box: " << r.out;
    EXPECT_EQ(printed(r.out, "KilledDuckRecord"), kills) << r.out;
    EXPECT_TRUE(r.outHas("BonusLevelSave2=1\n")) << r.out;
}

} // namespace
} // namespace vorgo
