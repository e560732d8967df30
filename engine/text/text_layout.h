// Lays out UTF-8 text in a box: per-character font fallback, kerning, word wrap
// (Chinese may break between any two characters), explicit newlines, horizontal and
// vertical alignment, and an optional shrink-to-fit. The result is a list of quads in
// screen pixels with their atlas uvs, ready for the renderer.
//
// Coordinates are screen pixels, y down, the box's (x, y) its top-left corner.
// Glyphs sit on whole pixels (no hinting, so this keeps them sharp).
// Layout never fails: ill-formed UTF-8 shows as U+FFFD, characters no face has as
// U+FFFD or .notdef (counted in missingGlyphs).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace vorgo {

class Font;
class GlyphAtlas;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    const Font* font = nullptr;  // nothing is laid out without one
    int pixelSize = 16;          // em size in pixels, 1..1024
    float lineSpacing = 1.0f;    // multiplies the primary face's line height
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;            // break lines at the box width (when it is above 0)
    bool bestFit = false;        // shrink, down to minPixelSize, until the text fits the box
    int minPixelSize = 8;
};

// With a width of 0, centred text centres on x and right-aligned text ends at x;
// with a height of 0 the same holds vertically for y.
struct TextBox {
    float x = 0, y = 0;
    float width = 0, height = 0;  // 0: unbounded in that direction
};

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels
    float u0, v0, u1, v1;  // uvs on the atlas page, v = 0 at the page's first row
    int page;
};

struct TextLine {
    std::size_t byteBegin, byteEnd;  // the line's text, trailing spaces and newline excluded
    float x, baseline;               // left end and baseline, screen pixels
    float width;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;  // empty from measureText()
    std::vector<TextLine> lines;
    Vec2 size;              // widest line x (lines x line height)
    int pixelSize = 0;      // the size used: smaller than asked when best fit shrank the text
    float lineHeight = 0;
    int missingGlyphs = 0;  // characters that no face of the font has
    bool fits = true;       // within the box's bounded sides, no word broken by wrapping
};

// Rasterises missing glyphs into the atlas as it goes.
TextLayout layoutText(std::string_view text, const TextStyle& style, const TextBox& box, GlyphAtlas& atlas);

// Lines and size only; touches no atlas.
TextLayout measureText(std::string_view text, const TextStyle& style, const TextBox& box);

}  // namespace vorgo
