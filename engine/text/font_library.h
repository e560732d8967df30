// Font faces found through fontconfig and fonts as fallback chains of faces.
//
// A FontFace is one face of a font file (a .ttc holds several), mapped into memory
// once and kept until the library goes. A Font is an ordered chain of faces: each
// character takes the first face that has a glyph for it, so Latin and Cyrillic come
// from DejaVu and Chinese from Noto Sans CJK.
//
// Main thread only. Faces and fonts are owned by the library; the pointers it hands
// out stay valid for its lifetime. Font files are trusted system files: the
// rasteriser does not guard against hostile ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_result.h"

namespace vorgo {

// What to ask fontconfig for. `package` names the Debian package that ships the
// family, so that the error for a missing family says what to install.
struct FaceQuery {
    std::string family;
    bool bold = false;
    std::string package;
};

// Vertical metrics in pixels; descent is positive (below the baseline).
struct LineMetrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float lineHeight() const { return ascent + descent + lineGap; }
};

// Bitmap rectangle of a glyph relative to the pen on the baseline, y down.
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class FontFace {
public:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Small number unique within the library; part of the glyph cache key.
    std::uint16_t id() const;
    // As the face's own name table gives them ("Noto Sans CJK SC", "Bold").
    const std::string& familyName() const;
    const std::string& styleName() const;
    const std::string& path() const;
    int indexInFile() const;
    bool hasKerning() const;

    // 0 (the .notdef glyph) when the face has no glyph for the character.
    std::uint32_t glyphIndex(char32_t codepoint) const;

    // `pixelSize` is the em size in pixels, the same for every face, so fallback
    // glyphs match the size of the primary face's.
    LineMetrics lineMetrics(float pixelSize) const;
    float advance(std::uint32_t glyph, float pixelSize) const;
    // Remembers the pairs it was asked for (one more reason for main thread only).
    float kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const;
    GlyphBox bitmapBox(std::uint32_t glyph, float pixelSize) const;
    // Renders 8-bit coverage into `out` (width x height of bitmapBox, rows `stride` apart).
    void rasterise(std::uint32_t glyph, float pixelSize, std::uint8_t* out, int width, int height,
                   int stride) const;

private:
    std::unique_ptr<Impl> impl_;
};

struct ResolvedGlyph {
    const FontFace* face = nullptr;
    std::uint32_t glyph = 0;
    // False when no face has the character and U+FFFD or .notdef stands in for it.
    bool found = false;
};

class Font {
public:
    // `chain` is not empty; the first face is the primary one (line metrics).
    Font(std::string name, std::vector<const FontFace*> chain);

    const std::string& name() const { return name_; }
    const FontFace& primary() const { return *chain_.front(); }
    std::span<const FontFace* const> faces() const { return chain_; }

    // The first face in the chain with a glyph for the character; else U+FFFD the
    // same way; else the primary face's .notdef (glyph 0).
    ResolvedGlyph resolve(char32_t codepoint) const;

private:
    std::string name_;
    std::vector<const FontFace*> chain_;
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Asks fontconfig for a regular or bold upright face of normal width of the
    // family, and checks the face's own name. Asking twice gives the same face.
    FontResult<const FontFace*> findFace(const FaceQuery& query);

    // A face from a known file. With `family` set, the face at `index` must carry
    // that family name; if it does not, the other faces of the file are tried.
    FontResult<const FontFace*> openFace(const std::string& path, int index,
                                         std::string_view family = {});

    // Fails on an empty chain or a name already taken.
    FontResult<const Font*> addFont(std::string name, std::vector<const FontFace*> chain);
    const Font* font(std::string_view name) const;

    std::size_t faceCount() const { return faces_.size(); }

private:
    struct Fontconfig;
    struct MappedFile;
    const MappedFile* mapFile(const std::string& path, std::string& error);

    std::unique_ptr<Fontconfig> fontconfig_;
    std::vector<std::unique_ptr<MappedFile>> files_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace vorgo
