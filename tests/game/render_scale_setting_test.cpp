// The menu's 3D-resolution slider: the scale follows it in 5 % steps at once, and is kept
// in the installation's options when the settings close, once per change.
#include <gtest/gtest.h>

#include "engine/app/runtime.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/GameManager.h"
#include "tests/support/harness.h"

using namespace vorgo;
using vorgo::testing::Harness;

namespace {

// Records each saved option in call order and reports success, so the size of kept is the number
// of writes the game asked for.
struct KeepingPlatform : Platform {
    void openUrl(std::string_view) override {}
    std::string deviceLanguage() const override { return "en"; }
    void quit() override {}
    bool saveOption(std::string_view name, double value) override {
        // The name is copied into a string because a string_view does not own its text and may not
        // outlast the call.
        kept.emplace_back(std::string(name), value);
        return true;
    }
    std::vector<std::pair<std::string, double>> kept;
};

TEST(RenderScaleSetting, TheMenuSliderSetsTheScaleAndTheClosingSettingsKeepIt) {
    Harness h(Harness::ContentFolder{}, defaultContentDir());
    KeepingPlatform platform;
    h.world().services().platform = &platform;
    h.world().services().settings.renderScale = 0.8f; // as options.json said
    ASSERT_NO_FATAL_FAILURE(h.mustLoad(0));
    h.frames(1);
    auto* gm = h.world().findWithTag("GameManager")->getComponent<GameManager>();
    gm->SettingsOn();
    h.frames(1);
    auto* slider = h.world().findPath("UI/SettingsPanel/ScaleSlider")->getComponent<Slider>();
    auto* value = h.world().findPath("UI/SettingsPanel/ScaleValue")->getComponent<Text>();
    EXPECT_FLOAT_EQ(slider->value, 0.8f);
    EXPECT_EQ(value->text, "80 %");

    // Between two 5 % steps on purpose: 0.63 / 0.05 is 12.6, which goes to step 13, or 0.65.
    slider->setValue(0.63f);
    h.frames(1);
    EXPECT_NEAR(h.world().services().settings.renderScale, 0.65f, 1e-5f);
    EXPECT_EQ(value->text, "65 %");
    EXPECT_TRUE(platform.kept.empty()) << "kept when the settings close, not while dragging";

    gm->SettingsOff();
    h.frames(1);
    ASSERT_EQ(platform.kept.size(), 1u);
    EXPECT_EQ(platform.kept[0].first, "renderScale");
    EXPECT_NEAR(platform.kept[0].second, 0.65, 1e-5);

    // Opening and closing again without touching the slider must add no second entry.
    gm->SettingsOn();
    h.frames(2);
    gm->SettingsOff();
    h.frames(1);
    EXPECT_EQ(platform.kept.size(), 1u) << "nothing changed, nothing written";
    // platform is declared after h and so destroyed before it; clearing the pointer keeps the
    // harness from holding a dead object while it shuts down.
    h.world().services().platform = nullptr;
}

} // namespace
