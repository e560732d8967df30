// Checks on the eight versions of a text: each in its language's script, each fitting
// its label. Shared by the tests of the game's real scenes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/text/ui_fonts.h"
#include "engine/text/utf8.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/Localisation.h"

namespace vorgo::testing {

enum class Script { Latin, Cyrillic, Han };

// By language number - 1.
inline constexpr Script kLanguageScripts[] = {Script::Latin, Script::Latin, Script::Cyrillic, Script::Latin,
                                              Script::Latin, Script::Han,   Script::Latin,    Script::Latin};

// Letters of each script in a text.
inline std::array<int, 3> scriptLetters(const std::string& text) {
    std::array<int, 3> n{};
    for (char32_t c : decodeUtf8(text)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7))
            ++n[0];
        else if (c >= 0x400 && c <= 0x4FF)
            ++n[1];
        else if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
            ++n[2];
    }
    return n;
}

// Every language has a typed-in version written in its own script only, and the
// object has the label that shows it.
inline void expectEightVersionsInTheirScripts(const Localisation& l) {
    const std::string where = l.gameObject().path();
    EXPECT_TRUE(l.gameObject().getComponent<Text>()) << where << " has no text label";
    for (int n = 1; n <= Localisation::kLanguages; ++n) {
        const std::string& s = l.textFor(n);
        auto letters = scriptLetters(s);
        int want = static_cast<int>(kLanguageScripts[n - 1]);
        EXPECT_GT(letters[want], 0) << where << " language " << n << ": '" << s << "'";
        for (int other = 0; other < 3; ++other) {
            if (other == want) continue;
            EXPECT_EQ(letters[other], 0) << where << " language " << n << ": '" << s << "'";
        }
    }
}

// Longer translations must not break words or spill out of their label by whole lines.
inline void expectEveryVersionFits(const Localisation& l, const UiFonts& fonts) {
    const Text* text = l.gameObject().getComponent<Text>();
    const RectTransform* rect = l.gameObject().getComponent<RectTransform>();
    ASSERT_TRUE(text && rect) << l.gameObject().path();
    RectTransform::Rect box = rect->rect();
    for (int n = 1; n <= Localisation::kLanguages; ++n) {
        TextStyle style;
        style.font = text->bold ? fonts.title : fonts.ui;
        style.pixelSize = static_cast<int>(text->fontSize);
        TextLayout m = measureText(l.textFor(n), style, TextBox{0, 0, box.width, 0});
        bool tallEnough = m.lines.size() == 1 || m.lines.size() * m.lineHeight <= box.height;
        EXPECT_TRUE(m.fits && tallEnough && m.missingGlyphs == 0)
            << l.gameObject().path() << " language " << n << ": " << m.lines.size() << " lines of " << m.size.x
            << " in " << box.width << " x " << box.height;
    }
}

// Every text of the running scene whose object path `take` accepts: its eight versions
// in their scripts, each fitting its label. Returns how many were checked.
template <class Take>
int expectTextsInEightVersionsThatFit(World& world, Take take) {
    FontLibrary library;
    auto fonts = loadUiFonts(library);
    if (!fonts) {
        ADD_FAILURE() << fonts.error();
        return 0;
    }
    int checked = 0;
    for (Localisation* l : world.findComponents<Localisation>(true)) {
        if (!take(l->gameObject().path())) continue;
        expectEightVersionsInTheirScripts(*l);
        expectEveryVersionFits(*l, fonts.value());
        ++checked;
    }
    return checked;
}

// A scene's own texts, not those of the shared templates (checked with their levels).
inline bool ownText(std::string_view path) {
    for (std::string_view shared : {"LevelUI", "PlayerUI", "AdController"})
        if (path.substr(0, shared.size()) == shared) return false;
    return true;
}

} // namespace vorgo::testing
