// CPU images: decoding files for textures and writing screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vorgo {

enum class PixelFormat : std::uint8_t {
    Alpha8,  // one byte per pixel: coverage (glyph atlases)
    Rgba8,   // four bytes per pixel
};

inline int bytesPerPixel(PixelFormat f) { return f == PixelFormat::Alpha8 ? 1 : 4; }

// Borrowed pixels, rows top to bottom, tightly packed.
struct ImageView {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgba8;
    const std::uint8_t* pixels = nullptr;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgba8;
    std::vector<std::uint8_t> pixels;  // rows top to bottom

    ImageView view() const { return {width, height, format, pixels.data()}; }
    // Pixel at (x, y), y down from the top, as 0..1 colour. Alpha8 reads as white with alpha.
    Color at(int x, int y) const;
};

struct ImageResult {
    std::optional<Bitmap> image;
    std::string error;
};

// Decodes PNG, JPEG, TGA, BMP... into RGBA.
ImageResult loadImage(const std::string& path);
// Writes RGBA (or Alpha8 as grey) as PNG. False and a message in `error` on failure.
bool savePng(const Bitmap& image, const std::string& path, std::string* error = nullptr);

} // namespace vorgo
