/*
 * Tests how a text becomes lines and glyph quads inside a box: wrapping, explicit breaks,
 * alignment, kerning, shrinking to fit and odd input. `layoutText` places glyphs in an atlas and
 * returns quads, while `measureText` returns the same lines without either. A box side of 0 sets
 * no limit in that direction. Most expected widths are measured with the same font rather than
 * written as numbers, so the tests state rules of layout and not the sizes of one font version.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/glyph_atlas.h"
#include "engine/text/utf8.h"
#include "tests/text/fonts_fixture.h"
#include "tests/text/samples.h"

namespace vorgo {
namespace {

class TextLayoutTest : public WithUiFonts {
protected:
    static TextStyle style(int size = 20) {
        TextStyle s;
        s.font = &ui();
        s.pixelSize = size;
        return s;
    }
    // Lines are byte ranges of the laid-out text, so the same text has to be passed here.
    static std::vector<std::string> lineTexts(const TextLayout& layout, std::string_view text) {
        std::vector<std::string> out;
        for (const TextLine& l : layout.lines) out.emplace_back(text.substr(l.byteBegin, l.byteEnd - l.byteBegin));
        return out;
    }
    // The empty box sets no limit, so this is the natural width of the text on one line.
    static float width(std::string_view text, int size = 20) { return measureText(text, style(size), {}).size.x; }

    // Each test runs on a new fixture object and so starts with an empty atlas, unlike the shared
    // fonts.
    GlyphAtlas atlas_;
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    const std::string text = "New game Continue";
    // One pixel more than the first two words need leaves room for rounding but not for the next
    // word.
    const TextLayout l = layoutText(text, style(), {0, 0, width("New game") + 1, 0}, atlas_);
    // The space at the break belongs to neither line.
    EXPECT_EQ(lineTexts(l, text), (Lines{"New game", "Continue"}));
    EXPECT_TRUE(l.fits);
    const TextLayout one = layoutText(text, style(), {0, 0, width(text) + 1, 0}, atlas_);
    EXPECT_EQ(lineTexts(one, text), Lines{text});
}

// Every hint at several widths: lines stay within the width, words are whole, and
// joining the lines gives back the text less the spaces where it broke.
TEST_F(TextLayoutTest, WrappedLinesFitAndKeepEveryCharacter) {
    for (const auto& lang : samples::kLanguages) {
        const bool chinese = lang.language == "Chinese";
        for (float w : {180.0f, 240.0f, 333.0f}) {  // all wider than the longest word
            const TextLayout l = layoutText(lang.hint, style(), {0, 0, w, 0}, atlas_);
            // At least two lines, or the checks on breaks below would have nothing to look at.
            ASSERT_GT(l.lines.size(), 1u) << lang.language;
            EXPECT_TRUE(l.fits) << lang.language << " at " << w;
            std::string joined;
            for (std::size_t i = 0; i < l.lines.size(); ++i) {
                const TextLine& line = l.lines[i];
                EXPECT_LE(line.width, w + 0.01f) << lang.language;
                const std::string_view before = lang.hint.substr(0, line.byteBegin);
                // The byte before a line's start must be a space, so no word was cut. Chinese has
                // no spaces between words and breaks between characters.
                if (i > 0 && !chinese) {
                    EXPECT_EQ(before.back(), ' ') << lang.language << " line " << i;
                }
                joined += std::string(lang.hint.substr(line.byteBegin, line.byteEnd - line.byteBegin));
            }
            std::string spaceless(lang.hint);
            // Spaces at breaks are gone and the others remain, so they are removed on both sides;
            // any other byte lost or doubled still shows.
            std::erase(spaceless, ' ');
            std::erase(joined, ' ');
            EXPECT_EQ(joined, spaceless) << lang.language;
        }
    }
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    const std::string text = "新游戏，继续。设置";
    const float han = width("新");
    // Room for three and a half characters: three fit, and the spare half keeps rounding from
    // mattering.
    const TextLayout two = layoutText(text, style(), {0, 0, han * 3.5f, 0}, atlas_);
    // "新游戏" fills the line, but the comma may not start one: it pulls "戏" down.
    EXPECT_EQ(lineTexts(two, text), (Lines{"新游", "戏，继", "续。设", "置"}));
    // Five characters fit here, and the comma and the full stop both fall inside a line, so
    // nothing has to be pulled down.
    const TextLayout wide = layoutText(text, style(), {0, 0, han * 5.5f, 0}, atlas_);
    EXPECT_EQ(lineTexts(wide, text), (Lines{"新游戏，继", "续。设置"}));
}

TEST_F(TextLayoutTest, WordLongerThanTheLineIsBrokenAndReported) {
    const std::string text = "Чувствительность";
    // With no space to break at, the word is cut between letters to keep each line within 60
    // pixels, and `fits` turns false to report it.
    const TextLayout l = layoutText(text, style(), {0, 0, 60, 0}, atlas_);
    EXPECT_GT(l.lines.size(), 2u);
    EXPECT_FALSE(l.fits);
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 60.01f);
    // One quad for each letter shows that none was lost or drawn twice at the cuts.
    EXPECT_EQ(l.quads.size(), decodeUtf8(text).size());
}

TEST_F(TextLayoutTest, ExplicitLineBreaks) {
    struct Case {
        std::string text;
        Lines lines;
    };
    // "\r\n" is one break, and so is a lone "\r". A break at the end opens one more, empty line,
    // so "\n\n" has three lines, while an empty text has none. Spaces before a break are dropped.
    for (const Case& c : {Case{"", {}}, Case{"a\nb", {"a", "b"}}, Case{"a\r\nb", {"a", "b"}},
                          Case{"a\rb", {"a", "b"}}, Case{"a\n", {"a", ""}}, Case{"\n\n", {"", "", ""}},
                          Case{"Go   \nOn", {"Go", "On"}}}) {
        const TextLayout l = layoutText(c.text, style(), {}, atlas_);
        EXPECT_EQ(lineTexts(l, c.text), c.lines) << c.text;
        // Empty lines take up height as well: "\n\n" is three line heights tall.
        EXPECT_FLOAT_EQ(l.size.y, l.lineHeight * c.lines.size());
        for (std::size_t i = 1; i < l.lines.size(); ++i)
            EXPECT_NEAR(l.lines[i].baseline - l.lines[i - 1].baseline, l.lineHeight, 1.0f);
    }
}

TEST_F(TextLayoutTest, AlignsInTheBox) {
    const TextBox box{100, 50, 400, 300};
    const std::string text = "Neues Spiel\nEinstellungen";
    struct Case {
        HAlign h;
        VAlign v;
    };
    for (const Case& c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                          Case{HAlign::Right, VAlign::Bottom}}) {
        TextStyle s = style(24);
        s.hAlign = c.h;
        s.vAlign = c.v;
        const TextLayout l = layoutText(text, s, box, atlas_);
        ASSERT_EQ(l.lines.size(), 2u);
        for (const TextLine& line : l.lines) {
            // Each line is aligned by its own width: one of 150 in the box of 400 leaves 250, so
            // it starts at 125 when centred and at 250 when set right.
            const float slack = box.width - line.width;
            const float expected = c.h == HAlign::Left ? 0 : c.h == HAlign::Center ? slack / 2 : slack;
            EXPECT_NEAR(line.x - box.x, expected, 0.5f);
        }
        const float ascent = ui().primary().lineMetrics(24).ascent;
        const float slack = box.height - l.size.y;
        const float expected = c.v == VAlign::Top ? 0 : c.v == VAlign::Middle ? slack / 2 : slack;
        // The baseline less the ascent is the top of the first line, and the text is moved down as
        // one block.
        EXPECT_NEAR(l.lines[0].baseline - ascent - box.y, expected, 0.5f);
        for (const GlyphQuad& q : l.quads) {
            EXPECT_TRUE(q.x0 >= box.x && q.x1 <= box.x + box.width && q.y0 >= box.y && q.y1 <= box.y + box.height);
        }
    }
}

TEST_F(TextLayoutTest, CentredTextInkIsCentred) {
    TextStyle s = style(32);
    s.hAlign = HAlign::Center;
    s.vAlign = VAlign::Middle;
    for (std::string_view text : {"OHO", "新游戏"}) {
        const TextLayout l = layoutText(text, s, {0, 0, 300, 100}, atlas_);
        // Start values beyond any real coordinate, so the first quad replaces both.
        float x0 = 1e9f, x1 = -1e9f;
        for (const GlyphQuad& q : l.quads) {
            x0 = std::min(x0, q.x0);
            x1 = std::max(x1, q.x1);
        }
        // This measures the drawn shapes, not the advances; the blank margins beside the glyphs
        // account for the 2.5 pixels allowed.
        EXPECT_NEAR((x0 + x1) / 2, 150.0f, 2.5f) << text;
    }
}

TEST_F(TextLayoutTest, InvalidUtf8ShowsReplacementCharacters) {
    // The bytes FF and C0 cannot occur in UTF-8, and E6 96 is a three-byte character cut short:
    // three errors, which with "O" and "k" make five quads. The space has none.
    const std::string text = "Ok\xFF\xC0 \xE6\x96";
    const TextLayout l = layoutText(text, style(), {0, 0, 200, 0}, atlas_);
    EXPECT_EQ(l.quads.size(), 5u);  // O, k, and one U+FFFD for each ill-formed sequence
    // The fonts have a glyph for U+FFFD itself, so nothing counts as missing.
    EXPECT_EQ(l.missingGlyphs, 0);
    ASSERT_EQ(l.lines.size(), 1u);
    // Offsets count the original bytes, not those of the replacement characters.
    EXPECT_EQ(l.lines[0].byteEnd, text.size());
}

TEST_F(TextLayoutTest, CharacterNoFaceHasIsCountedAndStillDrawn) {
    // The escape takes exactly eight digits, so the "B" after it is a letter of its own.
    const TextLayout l = layoutText("A\U00013000B", style(), {}, atlas_);  // an Egyptian hieroglyph
    EXPECT_EQ(l.missingGlyphs, 1);
    EXPECT_EQ(l.quads.size(), 3u);
}

TEST_F(TextLayoutTest, KerningTightensPairs) {
    // The pair must be over a pixel narrower than its two letters apart; "HH" has no kerning and
    // adds up exactly.
    EXPECT_LT(width("AV", 40), width("A", 40) + width("V", 40) - 1);
    EXPECT_FLOAT_EQ(width("HH", 40), 2 * width("H", 40));
}

TEST_F(TextLayoutTest, BestFitShrinksToTheLargestSizeThatFits) {
    const std::string& hint = std::string(samples::kLanguages[2].hint);
    const TextBox box{0, 0, 220, 90};
    // With `bestFit` the given size is the upper limit from which the text shrinks.
    TextStyle s = style(40);
    s.bestFit = true;
    const TextLayout l = layoutText(hint, s, box, atlas_);
    EXPECT_TRUE(l.fits);
    EXPECT_LT(l.pixelSize, 40);
    EXPECT_LE(l.size.x, box.width);
    EXPECT_LE(l.size.y, box.height);
    // One size larger must fail, which shows that the result is the largest fit and not just a
    // fit. The new style has `bestFit` off, so it is measured at exactly that size.
    EXPECT_FALSE(measureText(hint, style(l.pixelSize + 1), box).fits);

    const TextLayout small = layoutText("Back", s, box, atlas_);
    // A short text keeps the size asked for.
    EXPECT_EQ(small.pixelSize, 40);

    s.minPixelSize = 10;
    const TextLayout none = layoutText(hint, s, {0, 0, 30, 10}, atlas_);
    EXPECT_FALSE(none.fits);
    // When even the smallest allowed size is too large, the layout is made at that size and `fits`
    // reports the failure.
    EXPECT_EQ(none.pixelSize, 10);
}

TEST_F(TextLayoutTest, MeasureAgreesWithLayoutWithoutTouchingTheAtlas) {
    for (const auto& lang : samples::kLanguages) {
        const TextBox box{10, 10, 250, 0};
        const TextLayout m = measureText(lang.hint, style(), box);
        EXPECT_EQ(atlas_.cachedGlyphs(), 0u);
        EXPECT_TRUE(m.quads.empty());
        // An atlas of its own for the layout, so that `atlas_` stays empty in all eight rounds.
        GlyphAtlas atlas;
        const TextLayout l = layoutText(lang.hint, style(), box, atlas);
        EXPECT_EQ(m.size, l.size) << lang.language;
        ASSERT_EQ(m.lines.size(), l.lines.size());
        for (std::size_t i = 0; i < m.lines.size(); ++i) EXPECT_EQ(m.lines[i].byteEnd, l.lines[i].byteEnd);
    }
}

TEST_F(TextLayoutTest, QuadsMapPixelsOneToOneOnWholePixels) {
    // The box starts at a fraction of a pixel on purpose: the quads must still land on whole
    // pixels.
    const TextLayout l = layoutText(samples::kLanguages[7].hint, style(17), {0.3f, 0.6f, 300, 0}, atlas_);
    ASSERT_FALSE(l.quads.empty());
    for (const GlyphQuad& q : l.quads) {
        const AtlasPage& page = atlas_.page(q.page);
        EXPECT_FLOAT_EQ(q.x0, std::round(q.x0));
        EXPECT_FLOAT_EQ(q.y0, std::round(q.y0));
        // A quad covers as many screen pixels as atlas pixels, so glyphs are drawn without being
        // stretched or blurred.
        EXPECT_NEAR((q.u1 - q.u0) * page.width(), q.x1 - q.x0, 1e-3f);
        EXPECT_NEAR((q.v1 - q.v0) * page.height(), q.y1 - q.y0, 1e-3f);
        EXPECT_TRUE(q.u0 >= 0 && q.u1 <= 1 && q.v0 >= 0 && q.v1 <= 1);
    }
}

TEST_F(TextLayoutTest, NoFontLaysOutNothing) {
    // The style is left without a font, and the layout must come back empty.
    TextStyle s;
    const TextLayout l = layoutText("New game", s, {}, atlas_);
    EXPECT_TRUE(l.quads.empty());
    EXPECT_TRUE(l.lines.empty());
}

}  // namespace
}  // namespace vorgo
