/*
 * Checks how the game picks, stores and shows one of eight languages, first on small scenes
 * written to a temporary folder and then on the real content. Each launch builds a runtime around
 * a fake platform that reports a chosen device language. The first translated component to start
 * turns that into a number from 1 to 8 and stores it, and later components and scene loads read
 * the stored number. Texts take their version when they start, so a new choice reaches them only
 * with the next load, while the panel's marks move at once. Values a test puts in the store must
 * therefore be set before the scene is loaded.
 */
#include <optional>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/text/font_library.h"
#include "engine/text/ui_fonts.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/GameManager.h"
#include "game/flow/Localisation.h"
#include "tests/support/localised_text.h"
#include "tests/support/temp_dir.h"

using namespace vorgo;
using vorgo::testing::TempDir;
using vorgo::testing::expectEightVersionsInTheirScripts;
using vorgo::testing::expectEveryVersionFits;
using Json = nlohmann::json;

namespace {

// Stands in for the device, so a test can choose the language. Opening links and quitting do
// nothing, which keeps a pressed button from leaving the test process.
class FakePlatform : public Platform {
  public:
    explicit FakePlatform(std::string lang) : lang_(std::move(lang)) {}
    void openUrl(std::string_view) override {}
    std::string deviceLanguage() const override { return lang_; }
    void quit() override {}

  private:
    std::string lang_;
};

// One launch of the game on a device with the given language; the store lives in
// `dataDir` when given, so a later launch finds it again.
struct Launch {
    Launch(const std::filesystem::path& content, std::string deviceLanguage,
           std::optional<std::filesystem::path> dataDir = {}) {
        RuntimeOptions opt;
        opt.contentDir = content;
        opt.dataDir = std::move(dataDir);
        opt.platform = std::make_unique<FakePlatform>(std::move(deviceLanguage));
        // The runtime takes over the options along with the platform inside them, so opt must not
        // be used after this.
        rt = std::make_unique<Runtime>(std::move(opt));
        // Scenes are looked up by name in this list, so it has to be read before the first
        // mustLoad.
        rt->loadBuildList();
    }
    // An ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void mustLoad(std::string_view scene) {
        auto errors = rt->loadScene(rt->scenes().indexOf(scene));
        // Every load error is reported before the assertion below ends the function, so one run
        // shows them all.
        for (auto& e : errors)
            ADD_FAILURE() << e;
        ASSERT_TRUE(errors.empty());
        // Components of the new scene start during this frame. Without it the texts and marks
        // would still be as the scene file has them.
        rt->frames(1);
    }
    // A missing object or Text gives a fixed message, so the comparison fails readably instead of
    // crashing. The result refers to the live component's string and must not be kept across a
    // scene load.
    const std::string& text(std::string_view path) {
        static const std::string none = "<no such text>";
        GameObject* o = rt->world().findPath(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : none;
    }
    // The path must exist, as nothing is checked here.
    bool active(std::string_view path) { return rt->world().findPath(path)->activeSelf(); }
    Localisation* panel() { return rt->world().findPath("Language")->getComponent<Localisation>(); }
    Store& store() { return rt->store(); }

    std::unique_ptr<Runtime> rt;
};

// Entry i is the greeting for language i + 1, so "Привет" at index 2 belongs to language 3.
const char* const kHello[] = {"Hello", "Hola", "Привет", "Bonjour", "Olá", "你好", "Hallo", "Hei"};

// The settings are taken by value because the type is added to them here, and the caller's object
// stays as it was.
Json label(const std::string& name, const std::string& text, Json localisation) {
    localisation["type"] = "Localisation";
    return {{"name", name}, {"components", {{{"type", "Text"}, {"text", text}}, localisation}}};
}

Json greeting() {
    // This object's own language value, which gets stored when the device speaks none of the
    // eight. The greeting is the first translated object in the menu, so its 0 is the one the "ja"
    // case finds.
    Json l = {{"Language", 0}};
    // These names must keep the order of kHello, since one index picks both the field and its
    // text.
    const char* fields[] = {"EnglishText",  "SpanishText", "RussianText", "FrenchText",
                            "PortugalText", "ChineseText", "DeutschText", "NorwegianText"};
    for (int i = 0; i < 8; ++i)
        l[fields[i]] = kHello[i];
    return label("Title", "Scene title", l);
}

// A menu with a translated title, a text with only an English version, a text with a
// French version both typed in and referenced, and the language panel with `marks` marks.
Json menuScene(int marks = 8) {
    Json markList = Json::array(), markObjects = Json::array();
    for (int i = 1; i <= marks; ++i) {
        // Marks are listed in language order, so the n-th entry is the mark of language n.
        markList.push_back("Marks/M" + std::to_string(i));
        markObjects.push_back({{"name", "M" + std::to_string(i)}});
    }
    return {{"objects",
             {{{"name", "GameManager"}, {"tag", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
              greeting(),
              label("Partial", "Scene text", {{"EnglishText", "Only English"}}),
              {{"name", "Source"}, {"components", {{{"type", "Text"}, {"text", "Texte source"}}}}},
              label("Both", "Scene text", {{"FrenchText", "Typed"}, {"french", "Source"}}),
              {{"name", "Marks"}, {"children", markObjects}},
              label("Language", "Language", {{"EnglishText", "Not for the panel"}, {"Marks", markList}})}}};
}

void writeContent(const TempDir& dir, int marks = 8) {
    dir.write("build.json", Json{{"scenes", {"MenuUpd1", "Park"}}}.dump());
    dir.write("scenes/MenuUpd1.json", menuScene(marks).dump());
    // Park holds the same greeting but no panel, so a test can see which language survives a
    // change of scene.
    dir.write("scenes/Park.json", Json{{"objects", {greeting()}}}.dump());
}

// Returns the numbers of the marks that are on, counted from 1 so that they equal language
// numbers. The count must not exceed the marks written into the scene, because each path is looked
// up unchecked.
std::vector<int> visibleMarks(Launch& l, int marks = 8) {
    std::vector<int> out;
    for (int i = 1; i <= marks; ++i)
        if (l.active("Marks/M" + std::to_string(i))) out.push_back(i);
    return out;
}

TEST(Localisation, DeviceLanguageCodes) {
    struct Case {
        const char* code;
        int language;
    };
    // Case does not matter and a region or script after "-" or "_" is ignored, so "zh_TW" gives 6.
    // The part before it must match in full: "eng" gives 0 although it begins with "en". All three
    // Norwegian codes share 8.
    const Case cases[] = {{"en", 1},    {"EN", 1}, {"es", 2},      {"ru", 3},    {"fr", 4}, {"pt", 5},
                          {"pt-BR", 5}, {"zh", 6}, {"zh-Hans", 6}, {"zh_TW", 6}, {"de", 7}, {"no", 8},
                          {"nb", 8},    {"nn", 8}, {"ja", 0},      {"eng", 0},   {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Localisation::languageOfCode(c.code), c.language) << c.code;
}

TEST(Localisation, FirstLaunchTakesTheDeviceLanguageAndStoresIt) {
    TempDir content;
    writeContent(content);
    struct Case {
        const char* device;
        int language;
        const char* title;
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"ru", 3, "Привет", {3}},
        {"zh", 6, "你好", {6}},
        {"nb", 8, "Hei", {8}},
        // None of the eight: the per-object value (0) is stored, texts and marks stay as the scene has them.
        {"ja", 0, "Scene title", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        // No data folder is passed, so each case begins without a stored choice and has to ask the
        // device.
        Launch l(content.path(), c.device);
        ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
        // The default of -1 tells a missing key from a stored 0, which is the value the "ja" case
        // expects.
        EXPECT_EQ(l.store().getInt("Language", -1), c.language) << c.device;
        EXPECT_EQ(l.store().getInt("checkDeviceLanguage"), 1) << c.device;
        EXPECT_EQ(l.text("Title"), c.title) << c.device;
        EXPECT_EQ(visibleMarks(l), c.marks) << c.device;
    }
}

TEST(Localisation, OnlyTheFirstComponentDetectsAndEveryOneMarksTheStore) {
    TempDir content;
    writeContent(content);
    Launch l(content.path(), "es");
    std::vector<std::string> events;
    // The observer must be in place before the load, because the writes under test happen while
    // the scene starts.
    l.store().setObserver([&](const StoreEvent& e) {
        events.push_back(e.kind == StoreEvent::Kind::Flush ? "flush"
                                                           : e.key + "=" + std::to_string(e.value.i));
    });
    ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
    // Title, Partial, Both and the panel, in file order; nothing else writes.
    std::vector<std::string> expected = {"Language=2", "flush"};
    // The language is written once, but each of the four components sets the flag and flushes.
    // That makes 2 + 4 * 2 = 10 events, and comparing whole lists also catches extra writes and a
    // wrong order.
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), {"checkDeviceLanguage=1", "flush"});
    EXPECT_EQ(events, expected);
}

TEST(Localisation, ALaterLaunchKeepsTheStoredLanguage) {
    TempDir content, data;
    writeContent(content);
    {
        // The inner block ends this launch, and with it the runtime, before the next one opens the
        // same data folder.
        Launch first(content.path(), "ru", data.path());
        ASSERT_NO_FATAL_FAILURE(first.mustLoad("MenuUpd1"));
    }
    // The device now reports German, so finding Russian below can only come from the store.
    Launch later(content.path(), "de", data.path());
    ASSERT_NO_FATAL_FAILURE(later.mustLoad("MenuUpd1"));
    EXPECT_EQ(later.text("Title"), "Привет");
    EXPECT_EQ(later.store().getInt("Language"), 3);
    EXPECT_EQ(visibleMarks(later), std::vector<int>{3});
}

TEST(Localisation, AButtonStoresTheLanguageAndMovesTheMarkAndTheNextLoadShowsIt) {
    TempDir content;
    writeContent(content);
    Launch l(content.path(), "en");
    ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
    EXPECT_EQ(l.text("Title"), "Hello");

    l.panel()->GermanButton();
    EXPECT_EQ(l.store().getInt("Language"), 7);
    EXPECT_EQ(visibleMarks(l), std::vector<int>{7});
    // The title started with English and is not refreshed by the button, although the store
    // already holds 7.
    EXPECT_EQ(l.text("Title"), "Hello"); // texts on screen keep their language

    l.panel()->ChineseButton();
    EXPECT_EQ(visibleMarks(l), std::vector<int>{6});
    // Going through Park first shows that the choice also holds in a scene without the language
    // panel. The menu's marks are then rebuilt from the store on return.
    ASSERT_NO_FATAL_FAILURE(l.mustLoad("Park"));
    EXPECT_EQ(l.text("Title"), "你好");
    ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
    EXPECT_EQ(l.text("Title"), "你好");
    EXPECT_EQ(visibleMarks(l), std::vector<int>{6});
}

TEST(Localisation, ANewGameWipesTheChoiceSoTheDeviceLanguageIsTakenAgain) {
    TempDir content;
    writeContent(content);
    Launch l(content.path(), "fr");
    // With the flag set, the load trusts the stored language. Without it, this first launch would
    // detect French and replace the 3 with 4.
    l.store().setInt("checkDeviceLanguage", 1);
    l.store().setInt("Language", 3);
    ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
    EXPECT_EQ(l.text("Title"), "Привет");

    l.rt->world().findWithTag("GameManager")->getComponent<GameManager>()->newGame();
    // Both keys must be gone before the next scene starts. If the flag survived, Park would not
    // ask the device again.
    EXPECT_FALSE(l.store().hasKey("Language"));
    EXPECT_FALSE(l.store().hasKey("checkDeviceLanguage"));
    // The new game reaches Park some frames after the call, not within it, so the test runs on
    // before looking at the scene.
    l.rt->frames(30);
    ASSERT_EQ(l.rt->scenes().currentName(), "Park");
    EXPECT_EQ(l.text("Title"), "Bonjour");
    EXPECT_EQ(l.store().getInt("Language"), 4);
    EXPECT_EQ(l.store().getInt("checkDeviceLanguage"), 1);
}

TEST(Localisation, WhichVersionEachTextShows) {
    TempDir content;
    writeContent(content);
    struct Case {
        int language;
        const char* partial;
        const char* both;
    };
    // Partial has only an English version, and Both has only a French one. The last two numbers
    // lie outside 1 to 8 and must leave each text as the scene wrote it.
    const Case cases[] = {
        {1, "Only English", "Scene text"}, // no English version: the scene's text stays
        {4, "Scene text", "Texte source"}, // the reference wins over the typed-in version
        {9, "Scene text", "Scene text"},
        {-1, "Scene text", "Scene text"},
    };
    for (const Case& c : cases) {
        Launch l(content.path(), "en");
        // Marks detection as done, so the language set on the next line is used and not replaced
        // by the device's English.
        l.store().setInt("checkDeviceLanguage", 1);
        l.store().setInt("Language", c.language);
        ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
        EXPECT_EQ(l.text("Partial"), c.partial) << c.language;
        EXPECT_EQ(l.text("Both"), c.both) << c.language;
        EXPECT_EQ(l.text("Language"), "Language") << c.language; // the panel's own label is never translated
    }
}

TEST(Localisation, MarksShowOnlyForALanguageThatHasOne) {
    TempDir content;
    writeContent(content, /*marks=*/3);
    struct Case {
        int language;
        std::vector<int> visible;
    };
    // Languages 2 and 3 have a mark among the three. For 5 and 0 there is none, so the marks are
    // left as the scene has them, all showing.
    const Case cases[] = {{2, {2}}, {3, {3}}, {5, {1, 2, 3}}, {0, {1, 2, 3}}};
    for (const Case& c : cases) {
        Launch l(content.path(), "en");
        l.store().setInt("checkDeviceLanguage", 1);
        l.store().setInt("Language", c.language);
        ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
        EXPECT_EQ(visibleMarks(l, 3), c.visible) << c.language;
    }
    Launch l(content.path(), "en");
    ASSERT_NO_FATAL_FAILURE(l.mustLoad("MenuUpd1"));
    // Before the press only mark 1 shows, from the English device. Language 8 has no mark to move
    // to, yet the choice itself must still be stored.
    l.panel()->NorwegianButton();
    EXPECT_EQ(visibleMarks(l, 3), std::vector<int>{1}) << "the English mark stays";
    EXPECT_EQ(l.store().getInt("Language"), 8);
}

// ---- the real main menu ----

struct RealMenu : Launch {
    // Runs on the game's own content and passes no data folder, so each test starts as a first
    // launch.
    explicit RealMenu(std::string device = "en") : Launch(defaultContentDir(), std::move(device)) {}
    // Collects the translated texts, those in closed panels included. Objects named "Language" are
    // left out because the panel's own label is never translated.
    std::vector<Localisation*> texts() {
        std::vector<Localisation*> out;
        for (Localisation* l : rt->world().findComponents<Localisation>(true))
            if (l->gameObject().name() != "Language") out.push_back(l);
        return out;
    }
};

TEST(MenuContent, EveryTextHasEightVersionsEachInItsOwnScript) {
    RealMenu menu;
    ASSERT_NO_FATAL_FAILURE(menu.mustLoad("MenuUpd1"));
    auto texts = menu.texts();
    // Without this, a menu in which no texts were found would pass, since the loop would have
    // nothing to check.
    ASSERT_FALSE(texts.empty());
    for (Localisation* l : texts)
        expectEightVersionsInTheirScripts(*l);
}

// Letters of the scripts the game writes in (Latin, Cyrillic, Chinese), from UTF-8.
std::vector<std::string> wordsOf(const std::string& text) {
    // The last entry is always the word being built. A separator opens a new one only when that
    // entry has letters, so runs of spaces or signs leave no empty words, and an unused last entry
    // is dropped at the end.
    std::vector<std::string> words(1);
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes the character takes: below 0x80 one, below 0xE0 two,
        // below 0xF0 three, otherwise four.
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte, 0x1F for two bytes and 0x0F for three.
        // For "я" (D1 8F), 0xD1 & 0x1F is 0x11, and shifting by 6 and adding 0x0F gives 0x44F, a
        // Cyrillic letter.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        // The second bound stops at the end of the text if the last character is cut short.
        for (size_t k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        // isalpha is asked about ASCII only, since it is not defined for values beyond an unsigned
        // char. The other scripts are recognised by their code ranges.
        bool letter = (cp < 0x80 && std::isalpha(static_cast<int>(cp))) || (cp >= 0xC0 && cp <= 0x24F) ||
                      (cp >= 0x400 && cp <= 0x4FF) || (cp >= 0x4E00 && cp <= 0x9FFF);
        if (letter) words.back() += text.substr(i, n);
        else if (!words.back().empty()) words.emplace_back();
        i += n;
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// Every scene of the build list: each translated text has its eight versions, and no
// label shows words without a translation (key letters and names excepted: the brands
// of the link buttons, each language's own name on its button, Vorgo).
TEST(LevelContent, EveryTextIsTranslatedIntoEightLanguages) {
    RealMenu game;
    // Words are compared byte for byte, so each name must be spelled as the scenes spell it,
    // accents and capitals included.
    const std::set<std::string> names = {"Vorgo",  "Reddit",  "Facebook",  "VK",       "TikTok", "Instagram",
                                         "English", "Español", "Русский", "Français", "Português", "中文",
                                         "Deutsch", "Norsk"};
    for (const std::string& scene : game.rt->scenes().scenes()) {
        // Adds the scene's name to any failure below, which would otherwise not say where the
        // label was found.
        SCOPED_TRACE(scene);
        ASSERT_NO_FATAL_FAILURE(game.mustLoad(scene));
        for (Localisation* l : game.texts())
            expectEightVersionsInTheirScripts(*l);
        for (Text* t : game.rt->world().findComponents<Text>(true)) {
            // Translated texts were dealt with in the loop above. This also skips the panel's own
            // label, which texts() leaves out.
            if (t->gameObject().getComponent<Localisation>()) continue;
            // The size is in bytes, so a lone key letter such as "E" is passed over, while a
            // single Cyrillic or Chinese character takes two or three bytes and is still reported.
            for (const std::string& w : wordsOf(t->text))
                if (w.size() > 1 && !names.count(w))
                    ADD_FAILURE() << t->gameObject().name() << " says \"" << t->text << "\" in one language only";
        }
    }
}

TEST(MenuContent, TheLanguagePanelSwitchesAndMarksEveryLanguage) {
    RealMenu menu;
    ASSERT_NO_FATAL_FAILURE(menu.mustLoad("MenuUpd1"));
    menu.rt->world().findPath("UI/Menu/Language")->getComponent<Button>()->click();
    ASSERT_TRUE(menu.active("UI/LanguagePanel"));
    // Gives the components of the panel that was just opened a frame to start before its buttons
    // are pressed.
    menu.rt->frames(1);
    // In language order, so button n - 1 must store n. The order ties each button, its stored
    // number and its check mark together.
    const char* buttons[] = {"English",    "Spanish", "Russian", "French",
                             "Portuguese", "Chinese", "German",  "Norwegian"};
    for (int n = 1; n <= 8; ++n) {
        std::string path = std::string("UI/LanguagePanel/") + buttons[n - 1];
        menu.rt->world().findPath(path)->getComponent<Button>()->click();
        EXPECT_EQ(menu.store().getInt("Language"), n) << path;
        // All eight marks are looked at after each press, so a mark left on from the previous
        // language fails as well as a missing one.
        for (int m = 1; m <= 8; ++m)
            EXPECT_EQ(menu.active(std::string("UI/LanguagePanel/") + buttons[m - 1] + "/Check"), m == n)
                << path;
    }

    // After a reload with Russian chosen, every text shows its Russian version once its panel opens.
    menu.rt->world().findPath("UI/LanguagePanel/Russian")->getComponent<Button>()->click();
    // Texts already started keep their language, so only a fresh load can show the Russian
    // versions.
    ASSERT_NO_FATAL_FAILURE(menu.mustLoad("MenuUpd1"));
    // A literal string, because the loop below compares each text with the component's own answer
    // and could not notice a wrong version there.
    EXPECT_EQ(menu.text("UI/Menu/NewGame/Label"), "Новая игра");
    for (const char* panel :
         {"UI/Menu/Continue", "UI/NewGamePanel", "UI/BonusLevelPanel", "UI/BonusLevelPanel/LockedHint",
          "UI/SettingsPanel", "UI/CreditsPanel", "UI/NewsPanel", "UI/LanguagePanel", "UI/Loading"})
        menu.rt->world().findPath(panel)->setActive(true);
    // The panels opened above need this frame for their texts to start and take their version.
    menu.rt->frames(1);
    for (Localisation* l : menu.texts()) {
        // rfind with position 0 matches only at the beginning of the path, so this skips the
        // objects under AdController.
        if (l->gameObject().path().rfind("AdController/", 0) == 0) continue; // they apply it when shown
        EXPECT_TRUE(l->started()) << l->gameObject().path();
        EXPECT_EQ(l->gameObject().getComponent<Text>()->text, l->textFor(3)) << l->gameObject().path();
    }
}

TEST(MenuContent, ADeviceInNoneOfTheEightLanguagesGetsEnglish) {
    RealMenu menu("ja");
    ASSERT_NO_FATAL_FAILURE(menu.mustLoad("MenuUpd1"));
    // The fallback stored here is 1, where the small test scene stored its 0, so the real menu
    // never stays without a language.
    EXPECT_EQ(menu.store().getInt("Language"), 1);
    EXPECT_EQ(menu.text("UI/Menu/NewGame/Label"), "New game");
}

// Longer translations must not break words or spill out of their label by whole lines.
TEST(MenuContent, EveryVersionFitsItsLabel) {
    RealMenu menu;
    ASSERT_NO_FATAL_FAILURE(menu.mustLoad("MenuUpd1"));
    FontLibrary library;
    // The fonts are loaded once and used to measure all texts. On failure the assertion ends the
    // test before value() is called.
    auto fonts = loadUiFonts(library);
    ASSERT_TRUE(fonts) << fonts.error();
    for (Localisation* l : menu.texts())
        expectEveryVersionFits(*l, fonts.value());
}

} // namespace
