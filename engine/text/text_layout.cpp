/*
 * shape() turns the text into characters measured for a 1-pixel em, breakLines() groups them into
 * lines at one pixel size, and build() aligns the lines and emits quads. prepare() runs the first
 * two and, for best fit, repeats only the line breaking at other sizes. Lines are index ranges
 * into the one shaped array, so that array must stay unchanged until the quads are written.
 * Measuring and drawing share build() and differ only in whether an atlas is given, so the same
 * input gives both the same lines.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/utf8.h"

namespace vorgo {
namespace {

enum class Kind : std::uint8_t { Normal, Space, Newline, Invisible };

// One character, its advance and kerning for a 1-pixel em (they scale linearly).
struct Shaped {
    char32_t cp;
    Kind kind;
    // Resolved for Normal and Space only, so check the kind before using the face.
    ResolvedGlyph glyph;
    float advance;
    float kern;  // against the previous visible character of the same face
    std::uint32_t byteBegin, byteEnd;
};

struct LineSpan {
    std::size_t begin, end;  // glyph indices, trailing spaces excluded
    float width;
};

struct Broken {
    std::vector<LineSpan> lines;
    float width = 0, height = 0, lineHeight = 0;
    bool brokeWord = false;
};

// 0xAC00..0xD7AF are Hangul syllables, so Korean text too may break between characters and not
// just at spaces.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation stays with the character before it, opening with the one after.
bool noBreakBefore(char32_t c) {
    constexpr std::u32string_view closing =
        U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09\uFF3D\uFF5D"
        U"\u300D\u300F\u300B\u3009\u3015\u3011\u3017\u201D\u2019\u2026\u30FC\u3005\u30FB";
    return closing.find(c) != std::u32string_view::npos;
}

bool noBreakAfter(char32_t c) {
    constexpr std::u32string_view opening =
        U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u300A\u3008\u3014\u3010\u3016\u201C\u2018";
    return opening.find(c) != std::u32string_view::npos;
}

bool isHyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x2013 || c == 0x2014; }

// The newline and space tests come first because '\n' and '\t' are also below 0x20 and would
// otherwise count as Invisible. U+00A0 matches no test and ends up Normal, so a no-break space is
// not trimmed at a line end and does not count as a space to break after.
Kind kindOf(char32_t c) {
    if (c == U'\n' || c == 0x2028 || c == 0x2029) return Kind::Newline;
    if (c == U' ' || c == U'\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A)) return Kind::Space;
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x00AD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 ||
        c == 0xFEFF)
        return Kind::Invisible;
    return Kind::Normal;
}

std::vector<Shaped> shape(std::string_view text, const Font& font) {
    std::vector<Shaped> out;
    out.reserve(text.size());
    std::size_t previous = SIZE_MAX;  // last visible character, for kerning
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        char32_t cp = decodeUtf8(text, pos);
        if (cp == U'\r') {
            // CR LF is one line break, a lone CR is one too.
            if (pos < text.size() && text[pos] == '\n') ++pos;
            cp = U'\n';
        }
        Shaped s{cp, kindOf(cp), {}, 0, 0, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(pos)};
        if (s.kind == Kind::Normal || s.kind == Kind::Space) {
            // A tab borrows the space glyph and is four spaces wide wherever it stands; there are
            // no tab stops.
            s.glyph = font.resolve(cp == U'\t' ? U' ' : cp);
            s.advance = s.glyph.face->advance(s.glyph.glyph, 1.0f) * (cp == U'\t' ? 4.0f : 1.0f);
            if (previous != SIZE_MAX && out[previous].glyph.face == s.glyph.face)
                s.kern = s.glyph.face->kerning(out[previous].glyph.glyph, s.glyph.glyph, 1.0f);
        }
        out.push_back(s);
        // Invisible characters do not become `previous`, so a pair with a zero-width character
        // between them is still kerned.
        if (s.kind == Kind::Normal || s.kind == Kind::Space) previous = out.size() - 1;
        if (s.kind == Kind::Newline) previous = SIZE_MAX;
    }
    return out;
}

// Needs i >= 1, since it looks at the character before.
bool canBreakBefore(const std::vector<Shaped>& g, std::size_t i) {
    const Shaped& cur = g[i];
    const Shaped& prev = g[i - 1];
    if (cur.kind != Kind::Normal) return false;  // break after spaces, not before them
    if (prev.kind == Kind::Space || prev.cp == 0x200B) return true;
    // A hyphen allows a break only after a visible character that is no hyphen itself:
    // "well-known" may break before the k, while the 5 in "x -5" stays with its sign.
    if (isHyphen(prev.cp)) return i >= 2 && g[i - 2].kind == Kind::Normal && !isHyphen(g[i - 2].cp);
    if (isCjk(prev.cp) || isCjk(cur.cp)) return !noBreakBefore(cur.cp) && !noBreakAfter(prev.cp);
    return false;
}

// The first glyph's kerning is dropped because its neighbour is not on this line. breakLines() and
// build() do the same, and all three must agree or the alignment would not match what is drawn.
float lineWidth(const std::vector<Shaped>& g, std::size_t begin, std::size_t end, float size) {
    float pen = 0;
    for (std::size_t i = begin; i < end; ++i) pen += (i > begin ? g[i].kern : 0.0f) * size + g[i].advance * size;
    return pen;
}

// Greedy: a line takes characters until one overflows, then is cut at the last allowed break. With
// 10-pixel characters and a width of 45, the last b of "aa bb" would end at 50, so the cut falls
// before the first b and both trimmed lines are 20 wide.
Broken breakLines(const std::vector<Shaped>& g, const Font& font, float size, float lineSpacing, float maxWidth) {
    Broken out;
    out.lineHeight = font.primary().lineMetrics(size).lineHeight() * lineSpacing;
    // Empty text has no lines and zero height, whereas a lone newline gives two empty lines.
    if (g.empty()) return out;

    const bool wrap = maxWidth > 0;
    std::size_t paragraph = 0;
    while (paragraph <= g.size()) {
        std::size_t paragraphEnd = paragraph;
        while (paragraphEnd < g.size() && g[paragraphEnd].kind != Kind::Newline) ++paragraphEnd;

        std::size_t start = paragraph;
        do {
            float pen = 0;
            std::size_t lastBreak = 0;  // 0: none yet (a break is never before the line's first glyph)
            std::size_t cut = paragraphEnd;
            for (std::size_t i = start; i < paragraphEnd; ++i) {
                if (i > start && canBreakBefore(g, i)) lastBreak = i;
                const float right = pen + ((i > start ? g[i].kern : 0.0f) + g[i].advance) * size;
                // Spaces may run past the edge, since they are trimmed at the line end. `i >
                // start` makes a wrapped line take at least one character; without it a glyph
                // wider than the box would put the cut at `start` and the loop would never end.
                if (wrap && i > start && g[i].kind == Kind::Normal && right > maxWidth + 0.01f) {
                    if (lastBreak > start) {
                        cut = lastBreak;
                    } else {
                        cut = i;  // one word longer than the line: break inside it
                        out.brokeWord = true;
                    }
                    break;
                }
                pen = right;
            }
            std::size_t end = cut;
            while (end > start && g[end - 1].kind != Kind::Normal) --end;
            // Measured again because `pen` may include trimmed spaces and the start of a word that
            // moves to the next line.
            const float width = lineWidth(g, start, end, size);
            out.lines.push_back({start, end, width});
            out.width = std::max(out.width, width);
            start = cut;
        } while (start < paragraphEnd);

        if (paragraphEnd == g.size()) break;
        paragraph = paragraphEnd + 1;  // a newline at the very end still opens an empty line
    }
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

// The 0.01 slack matches the one in breakLines(), so a line accepted there is not rejected here. A
// single glyph wider than the box breaks no word and is caught by the width test.
bool fitsBox(const Broken& b, const TextBox& box, bool wrap) {
    if (box.height > 0 && b.height > box.height + 0.01f) return false;
    if (box.width > 0 && b.width > box.width + 0.01f) return false;
    return !(wrap && b.brokeWord);
}

struct Prepared {
    std::vector<Shaped> glyphs;
    Broken broken;
    int size = 0;
    bool fits = true;
};

Prepared prepare(std::string_view text, const TextStyle& style, const TextBox& box) {
    Prepared p;
    p.glyphs = shape(text, *style.font);
    const float maxWidth = style.wrap ? box.width : 0.0f;
    auto attempt = [&](int size) { return breakLines(p.glyphs, *style.font, static_cast<float>(size), style.lineSpacing, maxWidth); };

    p.size = std::clamp(style.pixelSize, 1, 1024);  // larger glyphs would not fit an atlas page
    p.broken = attempt(p.size);
    p.fits = fitsBox(p.broken, box, style.wrap && maxWidth > 0);
    if (p.fits || !style.bestFit) return p;

    // Largest size that fits; fitting is close enough to monotonic in the size for a
    // binary search.
    int lo = std::clamp(style.minPixelSize, 1, p.size), hi = p.size - 1;
    int best = -1;
    // With sizes 8 to 15 and 12 the largest that fits, the tries are 11 (fits), 13 (too big) and
    // 12 (fits). If minPixelSize is not below the asked size, lo starts above hi and nothing is
    // tried.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fitsBox(attempt(mid), box, style.wrap && maxWidth > 0)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // When no size fits, the text is still laid out, at the minimum size, and `fits` is false so
    // the caller can tell.
    p.size = best > 0 ? best : std::clamp(style.minPixelSize, 1, p.size);
    p.broken = attempt(p.size);
    p.fits = best > 0;
    return p;
}

TextLayout build(std::string_view text, const TextStyle& style, const TextBox& box, GlyphAtlas* atlas) {
    TextLayout out;
    if (!style.font) return out;
    const Prepared p = prepare(text, style, box);
    const float size = static_cast<float>(p.size);
    const LineMetrics metrics = style.font->primary().lineMetrics(size);

    out.pixelSize = p.size;
    out.lineHeight = p.broken.lineHeight;
    out.size = {p.broken.width, p.broken.height};
    out.fits = p.fits;
    for (const Shaped& s : p.glyphs) {
        if (s.kind == Kind::Normal && !s.glyph.found) ++out.missingGlyphs;
    }

    float top = box.y;
    if (style.vAlign == VAlign::Middle) top += (box.height - p.broken.height) * 0.5f;
    if (style.vAlign == VAlign::Bottom) top += box.height - p.broken.height;

    out.lines.reserve(p.broken.lines.size());
    for (std::size_t l = 0; l < p.broken.lines.size(); ++l) {
        const LineSpan& span = p.broken.lines[l];
        float left = box.x;
        if (style.hAlign == HAlign::Center) left += (box.width - span.width) * 0.5f;
        if (style.hAlign == HAlign::Right) left += box.width - span.width;
        left = std::round(left);
        // Each baseline is rounded from its exact position, not from the line before, so rounding
        // errors do not add up: with a first baseline at 15 and a line height of 18.4, they land
        // on 15, 33 and 52.
        const float baseline = std::round(top + metrics.ascent + out.lineHeight * static_cast<float>(l));

        TextLine line{};
        line.x = left;
        line.baseline = baseline;
        line.width = span.width;
        if (span.begin < span.end) {
            line.byteBegin = p.glyphs[span.begin].byteBegin;
            line.byteEnd = p.glyphs[span.end - 1].byteEnd;
        } else {
            // An empty line points at its newline or first trimmed character, or at the end of the
            // text after a final newline.
            const std::size_t at = span.begin < p.glyphs.size() ? p.glyphs[span.begin].byteBegin : text.size();
            line.byteBegin = line.byteEnd = at;
        }
        out.lines.push_back(line);
        if (!atlas) continue;

        float pen = 0;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const Shaped& s = p.glyphs[i];
            if (i > span.begin) pen += s.kern * size;
            if (s.kind == Kind::Normal) {
                const AtlasGlyph a = atlas->glyph(*s.glyph.face, s.glyph.glyph, p.size);
                // Without a page there is no quad, but the pen still advances below, so the later
                // glyphs keep their places and line.width stays right.
                if (a.page >= 0) {
                    const AtlasPage& page = atlas->page(a.page);
                    const float x0 = std::round(left + pen) + static_cast<float>(a.offsetX);
                    const float y0 = baseline + static_cast<float>(a.offsetY);
                    const float w = static_cast<float>(page.width()), h = static_cast<float>(page.height());
                    out.quads.push_back({x0, y0, x0 + static_cast<float>(a.rect.x1 - a.rect.x0),
                                         y0 + static_cast<float>(a.rect.y1 - a.rect.y0), a.rect.x0 / w,
                                         a.rect.y0 / h, a.rect.x1 / w, a.rect.y1 / h, a.page});
                }
            }
            pen += s.advance * size;
        }
    }
    return out;
}

}  // namespace

TextLayout layoutText(std::string_view text, const TextStyle& style, const TextBox& box, GlyphAtlas& atlas) {
    return build(text, style, box, &atlas);
}

TextLayout measureText(std::string_view text, const TextStyle& style, const TextBox& box) {
    return build(text, style, box, nullptr);
}

}  // namespace vorgo
