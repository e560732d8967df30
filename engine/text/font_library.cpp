/*
 * Finds faces through fontconfig or a known file, maps each file into memory once, and answers
 * metric, kerning and drawing questions through stb_truetype. A request goes from findFace, which
 * turns a family into candidate files, to openFace, which checks the name and builds the face over
 * the bytes mapFile returns. addFont then ties faces into a named chain that Font::resolve walks
 * for each character. The library's vectors own files, faces and fonts and only grow, so a
 * repeated request gets the existing object and earlier pointers stay good. Metrics are kept in
 * font units and scaled to pixels on each call.
 */
#include "engine/text/font_library.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>
#include <stb/stb_truetype.h>

namespace vorgo {

// `info` keeps pointers into the mapped file, so a face works only while its MappedFile exists.
// Ascent, descent and line gap are unscaled font units.
struct FontFace::Impl {
    stbtt_fontinfo info{};
    std::uint16_t id = 0;
    std::string family, style, path;
    int index = 0;
    float unitsToEm = 0;  // scale for a 1-pixel em
    int ascent = 0, descent = 0, lineGap = 0;
    bool kerning = false;
    // stb_truetype walks the GPOS lookups on every query; layouts ask for the same
    // pairs again and again.
    mutable std::unordered_map<std::uint64_t, int> kernCache;
};

struct FontLibrary::Fontconfig {
    FcConfig* config = nullptr;
    ~Fontconfig() {
        if (config) FcConfigDestroy(config);
    }
};

// Owns one mapping; `size` must stay the length given to mmap, because munmap needs it to release
// the whole range.
struct FontLibrary::MappedFile {
    std::string path;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    ~MappedFile() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }
};

namespace {

// Name table strings on the Windows platform are UTF-16 big-endian.
std::string utf16beToUtf8(const char* bytes, int length) {
    std::string out;
    auto unit = [&](int i) {
        return static_cast<char32_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                     static_cast<unsigned char>(bytes[i + 1]));
    };
    // Steps by two-byte units, so an odd last byte is ignored.
    for (int i = 0; i + 1 < length; i += 2) {
        char32_t cp = unit(i);
        // The bound on i + 3 makes sure a whole second unit exists before it is read. A pair
        // becomes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < length) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Typographic names (16, 17) when present, so a bold face still reports its
// family without the weight; else the legacy ones (1, 2).
std::string faceName(const stbtt_fontinfo& info, int typographicId, int legacyId) {
    // Both platforms are tried for the typographic id before the legacy id is looked at. The
    // returned string is not null-terminated, so its length has to be carried along.
    for (int id : {typographicId, legacyId}) {
        int length = 0;
        const char* s = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                                STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, id);
        if (s && length > 0) return utf16beToUtf8(s, length);
        s = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                    STBTT_MAC_LANG_ENGLISH, id);
        if (s && length > 0) return std::string(s, static_cast<std::size_t>(length));
    }
    return {};
}

// Compares byte by byte without regard to case; names of different length are never equal. The
// casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

// ---- FontFace --------------------------------------------------------------

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
FontFace::~FontFace() = default;

std::uint16_t FontFace::id() const { return impl_->id; }
const std::string& FontFace::familyName() const { return impl_->family; }
const std::string& FontFace::styleName() const { return impl_->style; }
const std::string& FontFace::path() const { return impl_->path; }
int FontFace::indexInFile() const { return impl_->index; }
bool FontFace::hasKerning() const { return impl_->kerning; }

std::uint32_t FontFace::glyphIndex(char32_t codepoint) const {
    return static_cast<std::uint32_t>(stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)));
}

LineMetrics FontFace::lineMetrics(float pixelSize) const {
    const float s = impl_->unitsToEm * pixelSize;
    // stb_truetype gives the descent as a negative number, so it is negated. With 2048 units to
    // the em, a descent of -512 at 16 pixels becomes 4.
    return {impl_->ascent * s, -impl_->descent * s, impl_->lineGap * s};
}

float FontFace::advance(std::uint32_t glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, static_cast<int>(glyph), &advance, &bearing);
    return advance * impl_->unitsToEm * pixelSize;
}

// Looks the pair up in the cache and asks stb_truetype only on a miss. The cached number is in
// font units, so one entry serves every pixel size.
float FontFace::kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const {
    if (!impl_->kerning) return 0;
    // The left glyph fills the upper 32 bits, so (a, b) and (b, a) are separate entries.
    const std::uint64_t key = (std::uint64_t{left} << 32) | right;
    auto& cache = impl_->kernCache;
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Clearing invalidates iterators, which is harmless here because `it` is assigned again by
        // the emplace below.
        if (cache.size() >= 1u << 16) cache.clear();  // bounded; the pairs in use come back quickly
        it = cache.emplace(key, stbtt_GetGlyphKernAdvance(&impl_->info, static_cast<int>(left),
                                                          static_cast<int>(right))).first;
    }
    return static_cast<float>(it->second) * impl_->unitsToEm * pixelSize;
}

GlyphBox FontFace::bitmapBox(std::uint32_t glyph, float pixelSize) const {
    GlyphBox box;
    // Must be the same scale as in rasterise, or the box would not fit the bitmap drawn for it.
    const float s = impl_->unitsToEm * pixelSize;
    stbtt_GetGlyphBitmapBox(&impl_->info, static_cast<int>(glyph), s, s, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

void FontFace::rasterise(std::uint32_t glyph, float pixelSize, std::uint8_t* out, int width, int height,
                         int stride) const {
    const float s = impl_->unitsToEm * pixelSize;
    stbtt_MakeGlyphBitmap(&impl_->info, out, width, height, stride, s, s, static_cast<int>(glyph));
}

// ---- Font ------------------------------------------------------------------

Font::Font(std::string name, std::vector<const FontFace*> chain)
    : name_(std::move(name)), chain_(std::move(chain)) {}

// Glyph 0 counts as missing, so each pass stops at the first face with a non-zero index. The last
// return needs a non-empty chain, which addFont makes sure of.
ResolvedGlyph Font::resolve(char32_t codepoint) const {
    for (const FontFace* face : chain_) {
        if (std::uint32_t g = face->glyphIndex(codepoint)) return {face, g, true};
    }
    for (const FontFace* face : chain_) {
        if (std::uint32_t g = face->glyphIndex(0xFFFD)) return {face, g, false};
    }
    return {chain_.front(), 0, false};
}

// ---- FontLibrary -----------------------------------------------------------

FontLibrary::FontLibrary() = default;
// Members are destroyed in reverse order of declaration, so the faces go before the mappings they
// read from. Keep files_ declared ahead of faces_.
FontLibrary::~FontLibrary() = default;

// Returns the existing mapping when the path is exactly the same text; otherwise maps the file and
// keeps it. On failure returns null and fills `error`.
const FontLibrary::MappedFile* FontLibrary::mapFile(const std::string& path, std::string& error) {
    for (const auto& f : files_) {
        if (f->path == path) return f.get();
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open font file " + path;
        return nullptr;
    }
    struct stat st {};
    // Starting from MAP_FAILED lets a failed fstat, a file of 12 bytes or fewer and a failed mmap
    // share one error path.
    void* data = MAP_FAILED;
    if (fstat(fd, &st) == 0 && st.st_size > 12) {
        data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    // The mapping outlives the descriptor, so it can be closed at once whether or not mmap
    // succeeded.
    close(fd);
    if (data == MAP_FAILED) {
        error = "cannot map font file " + path + " (empty or unreadable)";
        return nullptr;
    }
    auto file = std::make_unique<MappedFile>();
    file->path = path;
    file->data = static_cast<const unsigned char*>(data);
    file->size = static_cast<std::size_t>(st.st_size);
    files_.push_back(std::move(file));
    return files_.back().get();
}

// Tries the candidate indexes in turn and returns the first face that loads and, when `family` is
// given, carries that name. Without a family only `index` is tried.
FontResult<const FontFace*> FontLibrary::openFace(const std::string& path, int index, std::string_view family) {
    using R = FontResult<const FontFace*>;
    std::string error;
    const MappedFile* file = mapFile(path, error);
    if (!file) return R::fail(error);

    const int count = stbtt_GetNumberOfFonts(file->data);
    if (count <= 0) return R::fail(path + " is not a TrueType or OpenType font");

    // The asked-for face first, then the others of a collection.
    std::vector<int> order{index};
    // For index 2 in a file of four faces the order becomes 2, 0, 1, 3.
    if (!family.empty()) {
        for (int i = 0; i < count; ++i) {
            if (i != index) order.push_back(i);
        }
    }
    std::string seen;
    for (int i : order) {
        // A face already opened is handed out again, which keeps its id and kerning cache shared
        // between callers.
        for (const auto& f : faces_) {
            if (f->path() == path && f->indexInFile() == i && (family.empty() || sameName(f->familyName(), family)))
                return R::ok(f.get());
        }
        const int offset = stbtt_GetFontOffsetForIndex(file->data, i);
        auto impl = std::make_unique<FontFace::Impl>();
        if (offset < 0 || !stbtt_InitFont(&impl->info, file->data, offset)) {
            // With a family given, a bad index is not final: the loop goes on to the other faces
            // of the file.
            if (i == index && family.empty())
                return R::fail(path + " has no face " + std::to_string(index));
            continue;
        }
        impl->family = faceName(impl->info, 16, 1);
        if (!family.empty() && !sameName(impl->family, family)) {
            // Collects the names that did not match, for the error text at the end.
            seen += (seen.empty() ? "" : ", ") + ("\"" + impl->family + "\"");
            continue;
        }
        impl->style = faceName(impl->info, 17, 2);
        impl->path = path;
        impl->index = i;
        // The id is the position the face is about to take in faces_, so it must be read before
        // the push_back.
        impl->id = static_cast<std::uint16_t>(faces_.size());
        impl->unitsToEm = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
        stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
        // Tells only that a kerning or GPOS table exists; a given pair may still have no
        // adjustment.
        impl->kerning = impl->info.kern != 0 || impl->info.gpos != 0;
        faces_.push_back(std::make_unique<FontFace>(std::move(impl)));
        return R::ok(faces_.back().get());
    }
    return R::fail(path + " has no face of family \"" + std::string(family) + "\" (its faces: " + seen + ")");
}

FontResult<const FontFace*> FontLibrary::findFace(const FaceQuery& query) {
    using R = FontResult<const FontFace*>;
    // The configuration is loaded on first use and stored only on success, so a failed load is
    // tried again by the next call.
    if (!fontconfig_) {
        auto fc = std::make_unique<Fontconfig>();
        fc->config = FcInitLoadConfigAndFonts();
        if (!fc->config) return R::fail("fontconfig could not load its configuration");
        fontconfig_ = std::move(fc);
    }

    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.family.c_str()));
    // The list holds only fonts that fit these values, so a family without a bold face gives an
    // empty list, not its regular face.
    FcPatternAddInteger(pattern, FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    // A list, not a match: fontconfig's match always substitutes some other family.
    FcFontSet* set = FcFontList(fontconfig_->config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    std::vector<std::pair<std::string, int>> found;
    for (int i = 0; set && i < set->nfont; ++i) {
        // The string belongs to the font set, so it is copied into `found` before the set is
        // destroyed.
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        found.emplace_back(reinterpret_cast<const char*>(file), index);
    }
    if (set) FcFontSetDestroy(set);

    const std::string what = std::string(query.bold ? "bold" : "regular") + " face of font family \"" +
                             query.family + "\"";
    if (found.empty()) {
        std::string error = "no " + what + " found through fontconfig";
        if (!query.package.empty())
            error += "; it comes with the Debian package " + query.package + " (apt-get install " +
                     query.package + ")";
        return R::fail(error);
    }
    std::sort(found.begin(), found.end());  // the order fontconfig lists in is not stable
    std::string errors;
    // A candidate that fails to open or has another name does not end the search; its reason is
    // kept and reported only if none succeeds.
    for (const auto& [file, index] : found) {
        auto face = openFace(file, index, query.family);
        if (face) return face;
        errors += "; " + face.error();
    }
    return R::fail("the " + what + " could not be loaded" + errors);
}

FontResult<const Font*> FontLibrary::addFont(std::string name, std::vector<const FontFace*> chain) {
    using R = FontResult<const Font*>;
    if (chain.empty() || std::find(chain.begin(), chain.end(), nullptr) != chain.end())
        return R::fail("font \"" + name + "\" needs at least one face and no empty ones");
    // The check must come before `name` is moved into the new font.
    if (font(name)) return R::fail("font \"" + name + "\" exists already");
    fonts_.push_back(std::make_unique<Font>(std::move(name), std::move(chain)));
    return R::ok(fonts_.back().get());
}

// Exact, case-sensitive match, unlike the family comparison in openFace; null when there is no
// such font.
const Font* FontLibrary::font(std::string_view name) const {
    for (const auto& f : fonts_) {
        if (f->name() == name) return f.get();
    }
    return nullptr;
}

}  // namespace vorgo
