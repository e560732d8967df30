#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/mman.h>

#include "engine/text/font_library.h"

namespace vorgo {

void AtlasPage::Unmap::operator()(std::uint8_t* p) const { munmap(p, bytes); }

AtlasPage::AtlasPage(int width, int height) : width_(width), height_(height), pixels_(nullptr, Unmap{0}) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        width_ = height_ = 0;  // out of memory: nothing fits, glyphs are dropped
        return;
    }
    pixels_ = std::unique_ptr<std::uint8_t[], Unmap>(static_cast<std::uint8_t*>(p), Unmap{bytes});
}

// Shelf packing: glyphs of one text size are of similar height, so rows waste little.
// Takes the shelf whose height fits best; opens a new shelf below the last one.
bool AtlasPage::place(int w, int h, int& x, int& y) {
    if (w > width_ || h > height_) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height >= h && s.x + w <= width_ && (!best || s.height < best->height)) best = &s;
    }
    // A much taller shelf would waste its height; a new shelf is better while there is room.
    if (best && best->height > h + h / 2 && nextShelfY_ + h <= height_) best = nullptr;
    if (!best) {
        if (nextShelfY_ + h > height_) return false;
        shelves_.push_back({nextShelfY_, h, 0});
        nextShelfY_ += h;
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

GlyphAtlas::GlyphAtlas(AtlasSettings settings) : settings_(settings) {
    settings_.pageWidth = std::max(settings_.pageWidth, 1);
    settings_.pageHeight = std::max(settings_.pageHeight, 1);
    settings_.padding = std::max(settings_.padding, 0);
    settings_.maxPages = std::max(settings_.maxPages, 1);
}

AtlasGlyph GlyphAtlas::glyph(const FontFace& face, std::uint32_t glyph, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 0xFFFF);
    const Key key{face.id(), static_cast<std::uint16_t>(pixelSize), glyph};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    AtlasGlyph g = rasterise(face, glyph, pixelSize);
    cache_.emplace(key, g);
    return g;
}

AtlasGlyph GlyphAtlas::rasterise(const FontFace& face, std::uint32_t glyph, int pixelSize) {
    const float size = static_cast<float>(pixelSize);
    AtlasGlyph g;
    g.advance = face.advance(glyph, size);
    const GlyphBox box = face.bitmapBox(glyph, size);
    g.offsetX = box.x0;
    g.offsetY = box.y0;
    if (box.width() <= 0 || box.height() <= 0) return g;

    const int pad = settings_.padding;
    const int w = box.width() + 2 * pad, h = box.height() + 2 * pad;
    int x = 0, y = 0;
    int pageIndex = -1;
    if (w > settings_.pageWidth || h > settings_.pageHeight) {
        ++dropped_;
        return g;
    }
    // Every page is tried: rasterising costs far more than looking at the shelves,
    // and small glyphs still fill the gaps of pages a tall one did not fit in.
    for (int i = 0; i < pageCount() && pageIndex < 0; ++i) {
        if (pages_[static_cast<std::size_t>(i)]->place(w, h, x, y)) pageIndex = i;
    }
    if (pageIndex < 0 && pageCount() < settings_.maxPages) {
        auto page = std::make_unique<AtlasPage>(settings_.pageWidth, settings_.pageHeight);
        if (page->place(w, h, x, y)) {  // fails only when the page could not be allocated
            pages_.push_back(std::move(page));
            pageIndex = pageCount() - 1;
        }
    }
    if (pageIndex < 0) {
        ++dropped_;
        return g;
    }

    AtlasPage& page = *pages_[static_cast<std::size_t>(pageIndex)];
    g.page = pageIndex;
    g.rect = {x + pad, y + pad, x + pad + box.width(), y + pad + box.height()};
    std::uint8_t* dst = page.pixels_.get() + static_cast<std::size_t>(g.rect.y0) * page.width_ + g.rect.x0;
    face.rasterise(glyph, size, dst, box.width(), box.height(), page.width_);
    ++rasterised_;

    PixelRect& d = page.dirty_;
    d = d.empty() ? g.rect
                  : PixelRect{std::min(d.x0, g.rect.x0), std::min(d.y0, g.rect.y0), std::max(d.x1, g.rect.x1),
                              std::max(d.y1, g.rect.y1)};
    ++page.version_;
    return g;
}

void GlyphAtlas::clear() {
    for (auto& page : pages_) {
        const int used = page->nextShelfY_;
        std::memset(page->pixels_.get(), 0, static_cast<std::size_t>(used) * static_cast<std::size_t>(page->width_));
        if (used > 0) page->dirty_ = {0, 0, page->width_, used};
        page->shelves_.clear();
        page->nextShelfY_ = 0;
        ++page->version_;
    }
    cache_.clear();
    dropped_ = 0;
    ++generation_;
}

void GlyphAtlas::markUploaded(int index) {
    if (index >= 0 && index < pageCount()) pages_[static_cast<std::size_t>(index)]->dirty_ = {};
}

}  // namespace vorgo
