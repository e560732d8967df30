/*
 * Tests how the font library finds, opens and shares font faces, and how a font walks its chain of
 * faces to find a glyph for a character. The fixture loads the library with the `ui` and `title`
 * fonts once for the suite, and the tests query those. Since the library outlives each test, a
 * test that counts faces compares with the count it started from. Failed lookups come back as
 * error texts, and the tests check the words a user would need in them.
 */
#include "engine/text/font_library.h"

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/text/utf8.h"
#include "tests/text/fonts_fixture.h"
#include "tests/text/samples.h"

namespace vorgo {
namespace {

class FontLibraryTest : public WithUiFonts {};

TEST_F(FontLibraryTest, EveryCharacterOfEveryLanguageHasAGlyph) {
    for (const Font* font : {&ui(), &title()}) {
        for (const auto& lang : samples::kLanguages) {
            std::vector<std::string_view> texts(lang.menu.begin(), lang.menu.end());
            texts.push_back(lang.hint);
            for (std::string_view text : texts) {
                for (char32_t cp : decodeUtf8(text)) {
                    const ResolvedGlyph g = font->resolve(cp);
                    // Glyph 0 is the font format's own "missing character" box, so finding it does
                    // not count as support.
                    EXPECT_TRUE(g.found && g.glyph != 0)
                        << font->name() << ", " << lang.language << ": no glyph for U+" << std::hex
                        << static_cast<unsigned>(cp) << " in \"" << text << "\"";
                }
            }
        }
    }
}

TEST_F(FontLibraryTest, ChineseFallsBackToTheCjkFace) {
    struct Case {
        char32_t cp;
        const char* family;
    };
    // Latin, Cyrillic and accented letters must stay with the first face; only what it lacks, here
    // an ideograph and the full-width comma, goes on to the second.
    for (const Case& c : {Case{U'N', "DejaVu Sans"}, Case{U'Ж', "DejaVu Sans"}, Case{U'ø', "DejaVu Sans"},
                          Case{U'新', "Noto Sans CJK SC"}, Case{U'，', "Noto Sans CJK SC"}}) {
        EXPECT_EQ(ui().resolve(c.cp).face->familyName(), c.family) << "U+" << std::hex << unsigned(c.cp);
    }
}

TEST_F(FontLibraryTest, CjkFaceIsTheSimplifiedChineseFaceOfTheCollection) {
    // The chain's order matters: face 0 is the primary one and face 1 the Chinese fallback.
    const FontFace* cjk = ui().faces()[1];
    EXPECT_EQ(cjk->familyName(), "Noto Sans CJK SC");
    // Opening the collection at face 0 (Japanese) with the family asked for finds
    // the same face by its name.
    auto byName = library().openFace(cjk->path(), 0, "Noto Sans CJK SC");
    ASSERT_TRUE(byName) << byName.error();
    // Comparing addresses shows that the library hands back the face it already holds, not a
    // second copy.
    EXPECT_EQ(byName.value(), cjk);
    // Without a family name the index alone decides, and face 0 is another language's face.
    auto first = library().openFace(cjk->path(), 0);
    ASSERT_TRUE(first) << first.error();
    EXPECT_NE(first.value()->familyName(), "Noto Sans CJK SC");
}

TEST_F(FontLibraryTest, TitleFontIsBold) {
    EXPECT_EQ(title().primary().familyName(), "DejaVu Sans");
    EXPECT_EQ(title().primary().styleName(), "Bold");
    EXPECT_EQ(title().faces()[1]->styleName(), "Bold");
    EXPECT_EQ(ui().primary().styleName(), "Book");
}

TEST_F(FontLibraryTest, SameQueryGivesSameFace) {
    const std::size_t before = library().faceCount();
    // The query holds the family, whether it is bold, and the package to name if the family is
    // missing.
    auto face = library().findFace({"DejaVu Sans", false, "fonts-dejavu-core"});
    ASSERT_TRUE(face) << face.error();
    EXPECT_EQ(face.value(), &ui().primary());
    EXPECT_EQ(library().faceCount(), before);
}

TEST_F(FontLibraryTest, MissingFamilySaysWhichFamilyAndPackage) {
    auto face = library().findFace({"Vorgo Imaginary Sans", true, "fonts-vorgo-imaginary"});
    ASSERT_FALSE(face);
    EXPECT_NE(face.error().find("\"Vorgo Imaginary Sans\""), std::string::npos) << face.error();
    EXPECT_NE(face.error().find("bold"), std::string::npos) << face.error();
    EXPECT_NE(face.error().find("apt-get install fonts-vorgo-imaginary"), std::string::npos) << face.error();
}

TEST_F(FontLibraryTest, BadFontFilesGiveErrors) {
    const std::string notFont = ::testing::TempDir() + "vorgo_not_a_font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is opened as a font.
    std::ofstream(notFont) << "this is a text file pretending to be a font";
    const std::string dejavu = ui().primary().path();
    struct Case {
        std::string path;
        int index;
        std::string family;
        std::string expected;
    };
    // In turn: no such file, a file that is no font, an index past the last face, and a family the
    // file does not hold. The last message must name the family that was found, not the one asked
    // for.
    for (const Case& c : {Case{"/nonexistent/vorgo.ttf", 0, "", "cannot open"},
                          Case{notFont, 0, "", "not a TrueType"},
                          Case{dejavu, 3, "", "has no face 3"},
                          Case{dejavu, 0, "Noto Sans CJK SC", "\"DejaVu Sans\""}}) {
        auto face = library().openFace(c.path, c.index, c.family);
        ASSERT_FALSE(face) << c.path;
        EXPECT_NE(face.error().find(c.expected), std::string::npos) << face.error();
    }
    std::remove(notFont.c_str());
}

TEST_F(FontLibraryTest, FontNeedsFacesAndAFreeName) {
    // An empty chain, a name already taken and a null face are each refused.
    EXPECT_FALSE(library().addFont("empty", {}));
    EXPECT_FALSE(library().addFont("ui", {&ui().primary()}));
    EXPECT_FALSE(library().addFont("null", {nullptr}));
    // The refused second "ui" must not have replaced the first.
    EXPECT_EQ(library().font("ui"), &ui());
}

TEST_F(FontLibraryTest, DejaVuKernsAV) {
    const FontFace& face = ui().primary();
    ASSERT_TRUE(face.hasKerning());
    // Negative kerning pulls the pair together, here by more than half a pixel at size 32.
    EXPECT_LT(face.kerning(face.glyphIndex(U'A'), face.glyphIndex(U'V'), 32), -0.5f);
}

TEST_F(FontLibraryTest, ChainSharesOneEmSize) {
    // The same pixel size gives Chinese glyphs about as tall as Latin capitals, not a
    // differently scaled line box.
    const FontFace& cjk = *ui().resolve(U'新').face;
    // At size 100 the ideograph must be taller than a capital H yet under 104 pixels, and its
    // advance must be one em, 100 pixels.
    const GlyphBox han = cjk.bitmapBox(cjk.glyphIndex(U'新'), 100);
    const GlyphBox capital = ui().primary().bitmapBox(ui().primary().glyphIndex(U'H'), 100);
    EXPECT_GT(han.height(), capital.height());
    EXPECT_LT(han.height(), 100 + 4);
    EXPECT_NEAR(cjk.advance(cjk.glyphIndex(U'新'), 100), 100.0f, 0.5f);
}

}  // namespace
}  // namespace vorgo
