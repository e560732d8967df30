/*
 * Converts between image files and tightly packed pixel buffers, and reads single pixels as
 * colours. Loading reads the whole file, then decodes it in memory.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>

#include "engine/core/file_read.h"

namespace vorgo {

Color Bitmap::at(int x, int y) const {
    // A coordinate outside the image reads as transparent black instead of reaching past the
    // buffer.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const int bpp = bytesPerPixel(format);
    const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * bpp;
    if (format == PixelFormat::Alpha8) return {1, 1, 1, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

ImageResult loadImage(const std::string& path) {
    FileRead read = readRegularFile(path);
    if (read.status != FileRead::Status::Read) return {std::nullopt, path + ": " + read.error};
    // The decoder takes its length as an int, so a larger size would not survive the cast below.
    if (read.bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {std::nullopt, path + ": too large"};
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` reports the file's own count
    // and is not used for sizing.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(read.bytes.data()),
                                          static_cast<int>(read.bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        return {std::nullopt, path + ": " + (why ? why : "cannot decode")};
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    img.format = PixelFormat::Rgba8;
    // The buffer belongs to stb, so it is copied first and then freed.
    img.pixels.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return {std::move(img), {}};
}

bool savePng(const Bitmap& image, const std::string& path, std::string* error) {
    const int comps = bytesPerPixel(image.format);
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * comps;
    // The writer takes no buffer length, so a short pixel vector would be read past its end.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        if (error) *error = "image is empty or its pixel count does not match its size";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, comps, image.pixels.data(),
                        image.width * comps)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace vorgo
