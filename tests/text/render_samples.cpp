// Renders each language's menu words and hint into a PNG, plus the atlas page, so
// the glyphs can be checked by eye:  text_render_samples [out.png] [atlas.png]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"
#include "engine/text/ui_fonts.h"
#include "tests/text/samples.h"

using namespace vorgo;

// Fails with status 1 if the fonts cannot be loaded or either picture cannot be written.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "text_samples.png";
    const std::string atlasOut = argc > 2 ? argv[2] : "text_atlas.png";

    FontLibrary library;
    auto fonts = loadUiFonts(library);
    if (!fonts) {
        std::fprintf(stderr, "%s\n", fonts.error().c_str());
        return 1;
    }
    // Up to four pages may be filled, but the second picture shows just page 0.
    GlyphAtlas atlas({1024, 1024, 1, 4});

    const int width = 1400, rowHeight = 64;
    // Eight rows of 64 pixels and 100 more for the two lines at the bottom make 612.
    const int height = rowHeight * static_cast<int>(samples::kLanguages.size()) + 100;
    // One grey byte per pixel, starting out white.
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * height, 255);

    // Copies a layout's glyphs from the atlas into the picture. The layout must have been made
    // with this same atlas, since its quads refer to the atlas's pages.
    auto draw = [&](const TextLayout& layout) {
        for (const GlyphQuad& q : layout.quads) {
            const AtlasPage& page = atlas.page(q.page);
            // Turns the 0 to 1 texture coordinate back into a pixel; adding 0.5 keeps a product
            // just under 37 from becoming 36.
            const int sx = static_cast<int>(q.u0 * page.width() + 0.5f);
            const int sy = static_cast<int>(q.v0 * page.height() + 0.5f);
            // A quad is as large as its area on the page, so pixels are copied without scaling.
            for (int y = 0; y < static_cast<int>(q.y1 - q.y0); ++y) {
                for (int x = 0; x < static_cast<int>(q.x1 - q.x0); ++x) {
                    const int dx = static_cast<int>(q.x0) + x, dy = static_cast<int>(q.y0) + y;
                    if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
                    const unsigned char c = page.pixels()[(sy + y) * page.width() + sx + x];
                    unsigned char& d = image[static_cast<std::size_t>(dy) * width + dx];
                    // Coverage 255 gives black and 200 gives 55. Taking the darker value keeps a
                    // neighbour's ink where two quads overlap.
                    d = static_cast<unsigned char>(std::min<int>(d, 255 - c));
                }
            }
        }
    };

    int row = 0;
    for (const auto& lang : samples::kLanguages) {
        std::string menu;
        for (auto word : lang.menu) menu += std::string(word) + " · ";
        TextStyle title{fonts->title, 20};
        TextStyle body{fonts->ui, 16};
        // Row 2 starts at 8 + 2 * 64 = 136, with its hint 28 pixels lower at 164.
        const float top = 8.0f + row * rowHeight;
        draw(layoutText(menu, title, {8, top, width - 16.0f, 28}, atlas));
        draw(layoutText(lang.hint, body, {8, top + 28, width - 16.0f, 28}, atlas));
        ++row;
    }
    TextStyle centred{fonts->ui, 18};
    centred.hAlign = HAlign::Center;
    // The last row's hint box ends at 512; this line starts at 612 - 92 = 520 and the large one at
    // 552.
    draw(layoutText("Kerning: AVA To Wa Yo — 新游戏，继续。", centred, {0, height - 92.0f, float(width), 30}, atlas));
    // Large, to judge the outlines of the CFF Chinese face next to DejaVu's.
    TextStyle large{fonts->ui, 44};
    large.hAlign = HAlign::Center;
    draw(layoutText("钥匙在哪里？灵敏度 Чувствительность Größe", large, {0, height - 60.0f, float(width), 58}, atlas));

    // The last argument is the length of a row in bytes, which is the width as there is one
    // channel.
    int ok = stbi_write_png(out.c_str(), width, height, 1, image.data(), width);
    const AtlasPage& page = atlas.page(0);
    // The second picture is written even if the first failed, and either failure leaves `ok` at 0.
    ok &= stbi_write_png(atlasOut.c_str(), page.width(), page.height(), 1, page.pixels(), page.width());
    std::printf("%s, %s: %zu glyphs on %d page(s)\n", out.c_str(), atlasOut.c_str(), atlas.cachedGlyphs(),
                atlas.pageCount());
    return ok ? 0 : 1;
}
