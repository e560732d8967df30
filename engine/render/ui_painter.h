// Turns the UI into overlay quads: for every element in the UiSystem's draw order, its
// Image (colour, optional texture; on a Button the button's current tint stands in for
// the colour) and then its Text (laid out in the element's rect at the font size times
// the canvas's scale factor, with the label's alignment). A slider's child named
// "Handle" is drawn at the slider's value.
//
// Layouts are kept while text, size, box and alignment stay; glyphs go into one atlas
// whose pages become textures. Needs the renderer's context current; main thread only.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/render_types.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/text/ui_fonts.h"

namespace vorgo {

class Renderer;
class UiSystem;
class Text;

class UiPainter {
public:
    // Loads the fonts; without them text is left out and fontError() says why.
    UiPainter(Renderer& renderer, std::filesystem::path contentDir);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    const std::string& fontError() const { return fontError_; }

    // Appends the quads of every element, back to front.
    void paint(const UiSystem& ui, std::vector<OverlayQuad>& out);
    // A free label in screen pixels, top-left at (x, y): the frame-rate readout.
    void label(std::string_view text, float x, float y, int pixelSize, Color color, std::vector<OverlayQuad>& out);

    // Problems met while painting (a texture that does not load), each told once.
    std::vector<std::string> takeProblems() { return std::exchange(problems_, {}); }

private:
    struct CachedText {
        std::uint32_t serial = 0;
        std::string text;
        int pixelSize = 0;
        TextBox box;
        HAlign h = HAlign::Left;
        VAlign v = VAlign::Top;
        bool bold = false;
        std::uint64_t generation = 0;
        TextLayout layout;
        bool used = false;
    };

    const TextLayout& layoutFor(const Text& t, const TextBox& box, int pixelSize);
    void emitGlyphs(const TextLayout& layout, Color color, std::vector<OverlayQuad>& out);
    void syncAtlas();
    TextureHandle texture(const std::string& path);

    Renderer& renderer_;
    std::filesystem::path contentDir_;
    FontLibrary fonts_;
    UiFonts uiFonts_;
    std::string fontError_;
    GlyphAtlas atlas_;
    std::vector<TextureHandle> pages_;
    std::size_t droppedSeen_ = 0;
    std::unordered_map<const Text*, CachedText> cache_;
    TextLayout scratch_;
    std::set<std::string> reported_;
    std::vector<std::string> problems_;
};

} // namespace vorgo
