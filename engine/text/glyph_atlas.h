// 8-bit coverage atlas of rasterised glyphs, filled on demand.
//
// Glyphs are keyed by (face, glyph, pixel size) and rasterised the first time they are
// asked for. The atlas is a list of pages of fixed size; a full page is never grown or
// repacked (that would move glyphs under existing layouts), a new page is added.
// Each glyph keeps `padding` empty pixels on every side so that bilinear sampling never
// bleeds into its neighbours.
//
// Uploading: a page's version() changes whenever its pixels change, and dirty() holds
// the rectangle changed since the last markUploaded(). Pixel memory of a page never
// moves, so a renderer may keep the pointer.
//
// clear() forgets every glyph (for instance when glyphs start being dropped): quads of
// earlier layouts then point at nothing, so whoever holds layouts compares
// generation() and lays out again.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vorgo {

class FontFace;

struct AtlasSettings {
    int pageWidth = 2048;
    int pageHeight = 2048;
    int padding = 1;
    int maxPages = 4;  // glyphs beyond this are dropped (drawn as nothing) and counted
};

// Half-open pixel rectangle [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct AtlasGlyph {
    int page = -1;               // -1: nothing to draw (a space, or dropped)
    PixelRect rect;              // where the bitmap is on the page, padding excluded
    int offsetX = 0, offsetY = 0;  // bitmap top-left relative to the pen on the baseline, y down
    float advance = 0;           // unkerned horizontal advance, pixels
};

class AtlasPage {
public:
    AtlasPage(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* pixels() const { return pixels_.get(); }
    std::uint64_t version() const { return version_; }
    const PixelRect& dirty() const { return dirty_; }

private:
    friend class GlyphAtlas;
    struct Shelf {
        int y, height, x;
    };
    bool place(int w, int h, int& x, int& y);

    struct Unmap {
        std::size_t bytes;
        void operator()(std::uint8_t* p) const;
    };

    int width_, height_;
    // Anonymous memory straight from the system: its zero pages are free until
    // glyphs land on them (malloc would reuse and clear a heap block).
    std::unique_ptr<std::uint8_t[], Unmap> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::uint64_t version_ = 0;
    PixelRect dirty_;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(AtlasSettings settings = {});

    // The glyph at an integer pixel (em) size, rasterised on first use.
    AtlasGlyph glyph(const FontFace& face, std::uint32_t glyph, int pixelSize);

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const AtlasPage& page(int index) const { return *pages_[static_cast<std::size_t>(index)]; }
    // The renderer has copied the page: its dirty rectangle becomes empty.
    void markUploaded(int index);

    // Empties the pages (they stay allocated) and the glyph cache.
    void clear();
    std::uint64_t generation() const { return generation_; }

    const AtlasSettings& settings() const { return settings_; }
    std::size_t cachedGlyphs() const { return cache_.size(); }
    std::size_t rasterisedGlyphs() const { return rasterised_; }  // since creation
    std::size_t droppedGlyphs() const { return dropped_; }

private:
    struct Key {
        std::uint16_t face;
        std::uint16_t size;
        std::uint32_t glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>{}((std::uint64_t{k.face} << 48) ^ (std::uint64_t{k.size} << 32) ^ k.glyph);
        }
    };
    AtlasGlyph rasterise(const FontFace& face, std::uint32_t glyph, int pixelSize);

    AtlasSettings settings_;
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::unordered_map<Key, AtlasGlyph, KeyHash> cache_;
    std::size_t rasterised_ = 0;
    std::size_t dropped_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace vorgo
