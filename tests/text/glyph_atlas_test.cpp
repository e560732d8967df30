/*
 * Tests the atlas that rasterises glyphs into pages and keeps track of which part of a page still
 * has to be uploaded. A test asks for a character at a pixel size, the `ui` font picks the face
 * and glyph, and the atlas answers with a page and a rectangle, or page -1 if nothing was placed.
 * The checks then compare rectangles, page versions, dirty areas and the atlas's counters. Several
 * tests use very small pages so that a single hint sentence overflows them.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/text/utf8.h"
#include "tests/text/fonts_fixture.h"
#include "tests/text/samples.h"

namespace vorgo {
namespace {

class GlyphAtlasTest : public WithUiFonts {
protected:
    static AtlasGlyph get(GlyphAtlas& atlas, char32_t cp, int size) {
        // The atlas takes a face and a glyph number, not a character, so the font's chain is
        // walked first.
        const ResolvedGlyph g = ui().resolve(cp);
        return atlas.glyph(*g.face, g.glyph, size);
    }
    static bool sameRect(const PixelRect& a, const PixelRect& b) {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    }
};

TEST_F(GlyphAtlasTest, RasterisesOnFirstUseOnly) {
    GlyphAtlas atlas;
    EXPECT_EQ(atlas.pageCount(), 0);

    const AtlasGlyph a = get(atlas, U'A', 24);
    ASSERT_EQ(a.page, 0);
    EXPECT_EQ(atlas.rasterisedGlyphs(), 1u);
    // Kept to show below that a repeated request leaves the page untouched, while new glyphs raise
    // its version.
    const auto version = atlas.page(0).version();

    const AtlasGlyph again = get(atlas, U'A', 24);
    EXPECT_TRUE(sameRect(again.rect, a.rect));
    EXPECT_EQ(atlas.rasterisedGlyphs(), 1u);
    EXPECT_EQ(atlas.page(0).version(), version);

    get(atlas, U'A', 25);  // another size is another glyph
    get(atlas, U'新', 24);
    // Three glyphs: "A" at 24, "A" at 25 and the ideograph at 24.
    EXPECT_EQ(atlas.rasterisedGlyphs(), 3u);
    EXPECT_GT(atlas.page(0).version(), version);
}

TEST_F(GlyphAtlasTest, DirtyRectangleHoldsWhatChangedSinceUpload) {
    GlyphAtlas atlas;
    const AtlasGlyph a = get(atlas, U'A', 24);
    // With one glyph on a new page the dirty area is exactly that glyph's rectangle, without its
    // padding.
    EXPECT_TRUE(sameRect(atlas.page(0).dirty(), a.rect));

    atlas.markUploaded(0);
    EXPECT_TRUE(atlas.page(0).dirty().empty());
    get(atlas, U'A', 24);
    EXPECT_TRUE(atlas.page(0).dirty().empty()) << "a cached glyph changes nothing";

    const AtlasGlyph b = get(atlas, U'Ж', 24);
    const AtlasGlyph c = get(atlas, U'新', 24);
    const PixelRect& d = atlas.page(0).dirty();
    // The dirty area is the smallest rectangle around both new glyphs. The first "A" was uploaded
    // before them and no longer counts.
    EXPECT_EQ(d.x0, std::min(b.rect.x0, c.rect.x0));
    EXPECT_EQ(d.y0, std::min(b.rect.y0, c.rect.y0));
    EXPECT_EQ(d.x1, std::max(b.rect.x1, c.rect.x1));
    EXPECT_EQ(d.y1, std::max(b.rect.y1, c.rect.y1));
}

// Glyphs never touch: each keeps a clear border of `padding` pixels, and no two
// glyphs' padded rectangles overlap, so sampling one never picks up another.
TEST_F(GlyphAtlasTest, GlyphsKeepAClearBorder) {
    for (int padding : {1, 2}) {
        // The settings are the page's two sides, the padding and the largest number of pages.
        GlyphAtlas atlas({256, 256, padding, 8});
        std::vector<AtlasGlyph> placed;
        for (const auto& lang : samples::kLanguages) {
            for (char32_t cp : decodeUtf8(lang.hint)) {
                const AtlasGlyph g = get(atlas, cp, 22);
                // Spaces have no pixels and come back with page -1.
                if (g.page >= 0) placed.push_back(g);
            }
        }
        ASSERT_GT(placed.size(), 100u);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const AtlasGlyph& g = placed[i];
            const AtlasPage& page = atlas.page(g.page);
            int ink = 0;
            // Walks the glyph's rectangle grown by the padding on each side: inside there must be
            // some ink, in the border none.
            for (int y = g.rect.y0 - padding; y < g.rect.y1 + padding; ++y) {
                for (int x = g.rect.x0 - padding; x < g.rect.x1 + padding; ++x) {
                    // Checked before the pixel is read, since the grown rectangle must lie on the
                    // page too.
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < page.width() && y < page.height());
                    const bool inside = x >= g.rect.x0 && x < g.rect.x1 && y >= g.rect.y0 && y < g.rect.y1;
                    const int v = page.pixels()[y * page.width() + x];
                    if (inside) ink += v;
                    else ASSERT_EQ(v, 0) << "padding " << padding << " glyph " << i;
                }
            }
            EXPECT_GT(ink, 0) << "glyph " << i << " has no pixels";
            for (std::size_t j = 0; j < i; ++j) {
                const AtlasGlyph& o = placed[j];
                // A character that occurs twice in the hints has one shared rectangle, which is no
                // overlap.
                if (o.page != g.page || sameRect(o.rect, g.rect)) continue;
                // Each glyph has its own padding, so the gap is twice that on at least one axis:
                // with padding 2, a glyph ending at x = 10 lets its neighbour start at 14 or
                // later.
                const bool apart = o.rect.x1 + 2 * padding <= g.rect.x0 || g.rect.x1 + 2 * padding <= o.rect.x0 ||
                                   o.rect.y1 + 2 * padding <= g.rect.y0 || g.rect.y1 + 2 * padding <= o.rect.y0;
                ASSERT_TRUE(apart) << "glyphs " << j << " and " << i;
            }
        }
    }
}

TEST_F(GlyphAtlasTest, FullPageAddsAPageAndKeepsOldGlyphsInPlace) {
    // Sixteen small pages are enough for the whole Chinese hint, so it spills over without
    // dropping a glyph.
    GlyphAtlas atlas({64, 64, 1, 16});
    const AtlasGlyph first = get(atlas, U'新', 20);
    for (char32_t cp : decodeUtf8(samples::kLanguages[5].hint)) get(atlas, cp, 20);
    EXPECT_GT(atlas.pageCount(), 1);
    EXPECT_EQ(atlas.droppedGlyphs(), 0u);
    const AtlasGlyph again = get(atlas, U'新', 20);
    EXPECT_EQ(again.page, 0);
    // Rectangles already handed out must stay valid when pages are added.
    EXPECT_TRUE(sameRect(again.rect, first.rect));
    EXPECT_FALSE(atlas.page(atlas.pageCount() - 1).dirty().empty());
}

TEST_F(GlyphAtlasTest, GlyphsThatCannotBePlacedAreDroppedNotFatal) {
    GlyphAtlas tiny({32, 32, 1, 1});
    EXPECT_EQ(get(tiny, U'W', 200).page, -1) << "larger than a page";
    // A glyph that could not fit even on an empty page must not cause one to be made.
    EXPECT_EQ(tiny.pageCount(), 0);
    for (char32_t cp : decodeUtf8(samples::kLanguages[2].hint)) get(tiny, cp, 14);
    EXPECT_EQ(tiny.pageCount(), 1);
    // More than one, so that the oversized "W" alone is not enough: the single page must also have
    // run out of room.
    EXPECT_GT(tiny.droppedGlyphs(), 1u);
}

TEST_F(GlyphAtlasTest, ClearEmptiesEveryPageForReuse) {
    GlyphAtlas atlas({64, 64, 1, 3});
    const AtlasGlyph first = get(atlas, U'新', 20);
    for (char32_t cp : decodeUtf8(samples::kLanguages[5].hint)) get(atlas, cp, 20);
    ASSERT_EQ(atlas.pageCount(), 3);
    std::vector<std::uint64_t> versions;
    for (int i = 0; i < atlas.pageCount(); ++i) {
        // Empties the dirty area, so that any found after the clearing comes from the clearing
        // itself.
        atlas.markUploaded(i);
        versions.push_back(atlas.page(i).version());
    }

    atlas.clear();
    EXPECT_EQ(atlas.generation(), 1u);
    EXPECT_EQ(atlas.cachedGlyphs(), 0u);
    EXPECT_EQ(atlas.droppedGlyphs(), 0u);
    for (int i = 0; i < atlas.pageCount(); ++i) {
        const AtlasPage& page = atlas.page(i);
        // The pages stay in place but get a higher version, so a copy made before the clearing can
        // be told from the current one.
        EXPECT_GT(page.version(), versions[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(page.dirty().empty()) << "the cleared area must be uploaded again";
        EXPECT_TRUE(std::all_of(page.pixels(), page.pixels() + 64 * 64, [](std::uint8_t v) { return v == 0; }));
    }
    // The glyphs are asked for in the same order as before, so the first one gets its old place
    // again and three pages are once more enough.
    const AtlasGlyph again = get(atlas, U'新', 20);
    EXPECT_EQ(again.page, 0);
    EXPECT_TRUE(sameRect(again.rect, first.rect));
    for (char32_t cp : decodeUtf8(samples::kLanguages[5].hint)) get(atlas, cp, 20);
    EXPECT_EQ(atlas.pageCount(), 3);
    EXPECT_EQ(atlas.droppedGlyphs(), 0u);
}

TEST_F(GlyphAtlasTest, SpaceTakesNoRoom) {
    GlyphAtlas atlas;
    const AtlasGlyph space = get(atlas, U' ', 24);
    // Nothing is placed, but the advance is still needed to move on to the next word.
    EXPECT_EQ(space.page, -1);
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_EQ(atlas.pageCount(), 0);
}

}  // namespace
}  // namespace vorgo
