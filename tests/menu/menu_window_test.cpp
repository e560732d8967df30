// The main menu in the real program's window: its buttons stand where the scene's layout
// puts them, labels in Cyrillic and Chinese draw real glyphs, a pointer press on New Game
// shows the loading panel and loads the park, and the window's own keys (F11, F12) work.
// Rectangles and colours are read from the scene through a headless runtime at the
// window's size, so the checks follow the layout when it changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/core/services.h"
#include "engine/render/image.h"
#include "tests/support/temp_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace vorgo {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;

class LanguageOf : public Platform {
public:
    explicit LanguageOf(std::string lang) : lang_(std::move(lang)) {}
    void openUrl(std::string_view) override {}
    std::string deviceLanguage() const override { return lang_; }
    void quit() override {}

private:
    std::string lang_;
};

// The menu as a first launch lays it out at the window's size.
struct MenuLayout {
    // `dataDir`: the progress a run of the program left there; none for a first launch.
    explicit MenuLayout(const std::string& lang = "en", std::optional<fs::path> dataDir = {}) {
        RuntimeOptions opt;
        opt.contentDir = VORGO_TEST_CONTENT_DIR;
        opt.dataDir = std::move(dataDir);
        opt.platform = std::make_unique<LanguageOf>(lang);
        rt = std::make_unique<Runtime>(std::move(opt));
        rt->loadBuildList();
        rt->ui().setScreenSize(kWidth, kHeight);
        for (auto& e : rt->loadScene(rt->scenes().indexOf("MenuUpd1"))) ADD_FAILURE() << e;
        rt->frames(1);
    }
    GameObject* object(const std::string& path) {
        GameObject* o = rt->world().findPath(path);
        if (!o) ADD_FAILURE() << "no " << path;
        return o;
    }
    template <class T>
    T* part(const std::string& path) {
        GameObject* o = object(path);
        T* c = o ? o->getComponent<T>() : nullptr;
        if (o && !c) ADD_FAILURE() << path << " has no such component";
        return c;
    }
    RectTransform::Rect rect(const std::string& path) {
        auto* r = part<RectTransform>(path);
        return r ? r->screenRect() : RectTransform::Rect{0, 0, 0, 0};
    }
    Color imageColor(const std::string& path) {
        auto* i = part<Image>(path);
        return i ? i->color : Color{};
    }
    Color labelColor(const std::string& path) {
        auto* t = part<Text>(path);
        return t ? t->color : Color{};
    }
    std::string text(const std::string& path) {
        auto* t = part<Text>(path);
        return t ? t->text : std::string();
    }
    // Buttons of the menu that show on this launch.
    std::vector<std::string> shownButtons() {
        std::vector<std::string> out;
        for (GameObject* o : rt->ui().drawOrder())
            if (o->getComponent<Button>() && o->parent() && o->parent()->name() == "Menu") out.push_back(o->path());
        return out;
    }

    std::unique_ptr<Runtime> rt;
};

Color over(Color top, Color below) {
    return {top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
            top.b * top.a + below.b * (1 - top.a), 1};
}

bool near(Color a, Color b, float tolerance = 4.0f / 255) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Shot {
    Bitmap image;
    int count(RectTransform::Rect r, auto&& test) const {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(image.height, int(r.y + r.height)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(image.width, int(r.x + r.width)); ++x) n += test(image.at(x, y));
        return n;
    }
    // The pixels of a rectangle as one string, to compare two renders of it.
    std::vector<uint8_t> crop(RectTransform::Rect r) const {
        std::vector<uint8_t> out;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                const uint8_t* p = &image.pixels[4 * (size_t(y) * image.width + x)];
                out.insert(out.end(), p, p + 3);
            }
        return out;
    }
};

RectTransform::Rect grown(RectTransform::Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        tmp_.emplace();
        dir_ = tmp_->path();
    }
    fs::path data() const { return dir_ / "data"; }

    // Runs the menu in a 1280x720 window with the device language `locale` and a data
    // folder that persists between runs of one test; returns the exit code.
    int run(const std::string& locale, const std::string& args, const std::string& script = {}) {
        // Mesa is unloaded before the program exits, so LeakSanitizer cannot name what the
        // driver keeps; our own memory is checked in-process by the drawing tests.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string cmd = "env -u LC_ALL -u LC_MESSAGES LANG=" + locale +
                          " SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS='" +
                          std::string(asan ? asan : "") + ":detect_leaks=0' '" + VORGO_PROGRAM +
                          "' --scene MenuUpd1 --no-ads --dt 0.016667 --data-dir '" + data().string() + "' --window " +
                          std::to_string(kWidth) + "x" + std::to_string(kHeight) + " " + args;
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
    // A screenshot after `frames` frames; an empty image (and a failure) if there is none.
    Shot shot(const std::string& locale, int frames, const std::string& script = {}) {
        fs::path file = dir_ / "shot.png";
        fs::remove(file);
        EXPECT_EQ(run(locale, "--frames " + std::to_string(frames) + " --screenshot '" + file.string() + "'", script), 0)
            << output();
        ImageResult img = loadImage(file.string());
        EXPECT_TRUE(img.image) << img.error << "\n" << output();
        return {img.image ? std::move(*img.image) : Bitmap{}};
    }

    std::optional<testing::TempDir> tmp_;  // removed with the fixture
    fs::path dir_;
};

// Each shown button of the menu fills its rect with its own colour and stops at its edges.
void expectButtonsWhereLaidOut(MenuLayout& layout, const Shot& s) {
    ASSERT_EQ(s.image.width, kWidth);
    ASSERT_EQ(s.image.height, kHeight);
    Color background = layout.imageColor("UI/Background");
    std::vector<std::string> buttons = layout.shownButtons();
    ASSERT_FALSE(buttons.empty());
    for (const std::string& path : buttons) {
        SCOPED_TRACE(path);
        auto* b = layout.part<Button>(path);
        ASSERT_TRUE(b);
        // The mouse of the display may rest on a button: either look is the button's.
        Color normal = over(b->normalColor, background), hover = over(b->highlightedColor, background);
        auto isButton = [&](Color c) { return near(c, normal) || near(c, hover); };
        RectTransform::Rect r = layout.rect(path);
        float area = r.width * r.height;
        // The face fills its rect, apart from the label's letters.
        EXPECT_GT(s.count(r, isButton), 0.6f * area);
        // And it ends at its edges: a ring just outside is the background, not a neighbour.
        RectTransform::Rect ring = grown(r, 3);
        int outside = s.count(ring, isButton) - s.count(r, isButton);
        EXPECT_LT(outside, 0.2f * (ring.width * ring.height - area));
    }
}

TEST_F(MenuWindow, ButtonsStandWhereTheLayoutPutsThem) {
    {
        SCOPED_TRACE("first launch");
        MenuLayout layout;
        Shot s = shot("en_US.UTF-8", 10);
        expectButtonsWhereLaidOut(layout, s);
        // Continue waits for a started game: its place shows the background.
        GameObject* cont = layout.object("UI/Menu/Continue");
        ASSERT_TRUE(cont);
        EXPECT_FALSE(cont->activeInHierarchy());
        Color background = layout.imageColor("UI/Background");
        RectTransform::Rect r = layout.rect("UI/Menu/Continue");
        EXPECT_GT(s.count(r, [&](Color c) { return near(c, background); }), 0.9f * r.width * r.height);
    }
    // A run that starts a game; the next launch offers to continue it.
    ASSERT_EQ(run("en_US.UTF-8", "--frames 4", R"([{"frame": 1, "click": "UI/Menu/NewGame"}])"), 0) << output();
    {
        SCOPED_TRACE("a game was started");
        Shot s = shot("en_US.UTF-8", 10);
        MenuLayout layout("en", data());
        GameObject* cont = layout.object("UI/Menu/Continue");
        ASSERT_TRUE(cont);
        EXPECT_TRUE(cont->activeInHierarchy());
        expectButtonsWhereLaidOut(layout, s);
    }
}

// A label drawn in its rect, against the same rect with missing characters (each drawn as
// the stand-in glyph) and against the English label.
struct LabelCase {
    const char* locale;
    const char* label;   // a Text under the menu
};

class MenuLabels : public MenuWindow, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(MenuLabels, DrawGlyphsOfTheirScript) {
    const LabelCase& c = GetParam();
    std::string lang = std::string(c.locale).substr(0, 2);
    MenuLayout layout(lang);
    MenuLayout english("en");
    std::string text = layout.text(c.label);
    ASSERT_NE(text, english.text(c.label)) << "the label is not translated";
    RectTransform::Rect r = layout.rect(c.label);
    Color ink = layout.labelColor(c.label);
    auto isInk = [&](Color px) { return near(px, ink, 40.0f / 255); };

    Shot shown = shot(c.locale, 10);
    fs::remove_all(data());
    Shot inEnglish = shot("en_US.UTF-8", 10);
    // The same number of characters that no font has, set on the label after it starts.
    std::string missing;
    for (size_t i = 0, n = text.size(); i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) missing += text[i] == ' ' ? " " : "\xEE\x80\x80";
    nlohmann::json script = nlohmann::json::array({{{"frame", 1}, {"set", std::string(c.label) + ":Text.text"}, {"value", missing}}});
    fs::remove_all(data());
    Shot boxes = shot(c.locale, 10, script.dump());

    int letters = shown.count(r, isInk);
    EXPECT_GT(letters, 0.01f * r.width * r.height) << "hardly any ink in " << c.label;
    EXPECT_GT(boxes.count(r, isInk), 0) << "the stand-in glyphs did not draw, so the comparison means nothing";
    EXPECT_NE(shown.crop(r), boxes.crop(r)) << c.label << " draws stand-ins";
    EXPECT_NE(shown.crop(r), inEnglish.crop(r));
    // Stand-ins are hollow outlines or a mark in a diamond: real letters of a word differ
    // from them in how much ink they carry.
    int standIns = boxes.count(r, isInk);
    EXPECT_GT(std::abs(letters - standIns), 0.1f * std::max(letters, standIns))
        << "ink of the label " << letters << ", of stand-ins " << standIns;
}

INSTANTIATE_TEST_SUITE_P(Scripts, MenuLabels,
                         ::testing::Values(LabelCase{"ru_RU.UTF-8", "UI/Menu/NewGame/Label"},
                                           LabelCase{"ru_RU.UTF-8", "UI/Menu/Title"},
                                           LabelCase{"zh_CN.UTF-8", "UI/Menu/NewGame/Label"},
                                           LabelCase{"zh_CN.UTF-8", "UI/Menu/Settings/Label"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.locale).substr(0, 2) + "_" + info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(MenuWindow, APointerPressOnNewGameShowsTheLoadingPanelAndLoadsThePark) {
    MenuLayout layout;
    RectTransform::Rect r = layout.rect("UI/Menu/NewGame");
    float x = r.x + r.width / 2, y = r.y + r.height / 2;
    nlohmann::json script = nlohmann::json::array({
        {{"frame", 3}, {"pointer", "down"}, {"id", 0}, {"x", x}, {"y", y}},
        {{"frame", 4}, {"pointer", "up"}, {"id", 0}, {"x", x}, {"y", y}},
    });
    // A few frames after the click: the loading panel covers the menu.
    Shot s = shot("en_US.UTF-8", 8, script.dump());
    Color loading = over(layout.imageColor("UI/Loading"), layout.imageColor("UI/Background"));
    RectTransform::Rect screen{0, 0, float(kWidth), float(kHeight)};
    int covered = s.count(screen, [&](Color c) { return near(c, loading, 6.0f / 255); });
    EXPECT_GT(covered, 0.8f * kWidth * kHeight) << "no loading panel over the menu";
    Color ink = layout.labelColor("UI/Loading/Text");
    EXPECT_GT(s.count(layout.rect("UI/Loading/Text"), [&](Color c) { return near(c, ink, 40.0f / 255); }), 50)
        << "the loading panel says nothing";
    EXPECT_EQ(output().find("scene: Park"), std::string::npos) << "loaded before the panel showed";

    // Left to run, the park loads.
    fs::remove_all(data());
    EXPECT_EQ(run("en_US.UTF-8", "--frames 240", script.dump()), 0) << output();
    EXPECT_NE(output().find("scene: Park (1)"), std::string::npos) << output();
}

TEST_F(MenuWindow, F12SavesAScreenshotIntoTheDataFolder) {
    nlohmann::json script = nlohmann::json::array({
        {{"frame", 2}, {"key", "F12"}, {"down", true}},
        {{"frame", 3}, {"key", "F12"}, {"down", false}},
    });
    ASSERT_EQ(run("en_US.UTF-8", "--frames 5", script.dump()), 0) << output();
    std::vector<fs::path> shots;
    for (auto& e : fs::directory_iterator(data()))
        if (e.path().extension() == ".png") shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u) << output();
    ImageResult img = loadImage(shots[0].string());
    ASSERT_TRUE(img.image) << img.error;
    EXPECT_EQ(img.image->width, kWidth);
    EXPECT_EQ(img.image->height, kHeight);
}

TEST_F(MenuWindow, F11TogglesFullScreen) {
    // Xvfb's screen is larger than the window: full screen shows in the frame's size.
    auto press = [](int frame) {
        return nlohmann::json::array({{{"frame", frame}, {"key", "F11"}, {"down", true}},
                                      {{"frame", frame + 1}, {"key", "F11"}, {"down", false}}});
    };
    // The X server takes its time over the change when the machine is busy: leave it frames.
    Shot full = shot("en_US.UTF-8", 90, press(2).dump());
    EXPECT_TRUE(full.image.width != kWidth || full.image.height != kHeight)
        << "still " << full.image.width << "x" << full.image.height;
    nlohmann::json twice = press(2);
    for (auto& e : press(45)) twice.push_back(e);
    Shot back = shot("en_US.UTF-8", 90, twice.dump());
    EXPECT_EQ(back.image.width, kWidth);
    EXPECT_EQ(back.image.height, kHeight);
}

} // namespace
} // namespace vorgo
