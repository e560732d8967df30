// Cost of text on a menu screen: the first layout rasterises every glyph (Chinese
// CFF outlines are the slow ones), later layouts only read the glyph cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/text/ui_fonts.h"
#include "tests/text/samples.h"

namespace vorgo {
namespace {

struct Fonts {
    FontLibrary library;
    UiFonts fonts;
};

const Fonts& fonts() {
    static const std::unique_ptr<Fonts> f = [] {
        auto f = std::make_unique<Fonts>();
        auto loaded = loadUiFonts(f->library);
        if (loaded) f->fonts = loaded.value();
        return f;
    }();
    return *f;
}

// A main menu at 1280x720: the title, seven buttons and a wrapped hint.
std::size_t layoutMenu(const samples::LanguageSample& lang, GlyphAtlas& atlas) {
    const UiFonts& f = fonts().fonts;
    std::size_t quads = 0;
    TextStyle title{f.title, 56};
    title.hAlign = HAlign::Center;
    quads += layoutText("Vorgo", title, {0, 40, 1280, 80}, atlas).quads.size();
    TextStyle button{f.title, 28};
    button.hAlign = HAlign::Center;
    button.vAlign = VAlign::Middle;
    button.bestFit = true;
    for (std::size_t i = 0; i < lang.menu.size(); ++i)
        quads += layoutText(lang.menu[i], button, {490, 160 + 60.0f * i, 300, 50}, atlas).quads.size();
    TextStyle hint{f.ui, 18};
    hint.hAlign = HAlign::Center;
    quads += layoutText(lang.hint, hint, {340, 600, 600, 100}, atlas).quads.size();
    return quads;
}

void BM_LoadUiFonts(benchmark::State& state) {
    for (auto _ : state) {
        FontLibrary library;
        benchmark::DoNotOptimize(loadUiFonts(library).hasValue());
    }
}
BENCHMARK(BM_LoadUiFonts)->Unit(benchmark::kMillisecond);

// The very first menu of a run: a new atlas, its page memory touched for the first time.
void BM_MenuFirstLayoutNewAtlas(benchmark::State& state) {
    const auto& lang = samples::kLanguages[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(lang.language));
    for (auto _ : state) {
        GlyphAtlas atlas;
        benchmark::DoNotOptimize(layoutMenu(lang, atlas));
    }
}
BENCHMARK(BM_MenuFirstLayoutNewAtlas)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// A menu whose glyphs are not in the atlas yet (another language, another scene):
// every glyph is rasterised into a page that is already there.
void BM_MenuFirstLayout(benchmark::State& state) {
    const auto& lang = samples::kLanguages[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(lang.language));
    GlyphAtlas atlas;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        atlas.clear();
        const std::size_t before = atlas.rasterisedGlyphs();
        state.ResumeTiming();
        benchmark::DoNotOptimize(layoutMenu(lang, atlas));
        glyphs = atlas.rasterisedGlyphs() - before;
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_MenuFirstLayout)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_MenuCachedLayout(benchmark::State& state) {
    const auto& lang = samples::kLanguages[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(lang.language));
    GlyphAtlas atlas;
    layoutMenu(lang, atlas);
    for (auto _ : state) benchmark::DoNotOptimize(layoutMenu(lang, atlas));
}
BENCHMARK(BM_MenuCachedLayout)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_MeasureHint(benchmark::State& state) {
    const auto& lang = samples::kLanguages[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(lang.language));
    TextStyle style{fonts().fonts.ui, 18};
    for (auto _ : state) benchmark::DoNotOptimize(measureText(lang.hint, style, {0, 0, 600, 0}).size);
}
BENCHMARK(BM_MeasureHint)->Arg(0)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorgo
