/*
 * Turns the store's entries into the text of the settings file and back again. Encoding writes a
 * version line, a count line, one line per entry and last a checksum over all of that. Decoding
 * goes through the same layout with a cursor, but proves the checksum before it looks at the
 * entries, and gives back either the complete list or nullopt with a reason. Both directions share
 * the constants and number helpers here, so a change to one side must be matched in the other.
 * Nothing mutable is shared between calls.
 */
#include "engine/store/store_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace vorgo {

namespace {

constexpr std::string_view kMagic = "vorgo-settings ";
constexpr std::string_view kEntries = "entries ";
constexpr std::string_view kChecksum = "crc32 ";

// Entry n is the remainder of the single byte n after eight shift steps of the reflected
// polynomial. For n = 128, seven shifts bring the bit down to 1 and the eighth yields 0xEDB88320.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

// Walks the file front to back; every step either consumes what it expects or leaves `ok` false.
struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool eat(std::string_view s) {
        // pos never passes text.size(), so substr cannot throw; at the end it gives an empty view,
        // which matches no non-empty token.
        if (text.substr(pos, s.size()) != s) return false;
        pos += s.size();
        return true;
    }
    // Up to (not including) the next `stop`, which is consumed. nullopt when there is none.
    std::optional<std::string_view> until(char stop) {
        size_t end = text.find(stop, pos);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view part = text.substr(pos, end - pos);
        pos = end + 1;
        return part;
    }
    std::optional<std::string_view> take(size_t n) {
        // Compared by subtraction because n comes from the file: pos + n could wrap around for a
        // huge length.
        if (n > text.size() - pos) return std::nullopt;
        std::string_view part = text.substr(pos, n);
        pos += n;
        return part;
    }
};

// The number that is the whole of `s`; `how` is the base for integers, the chars_format for floats.
template <typename T, typename How = int> std::optional<T> parseWhole(std::string_view s, How how = 10) {
    T v{};
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, how);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with end short
    // of the text, and is refused here. Out-of-range numbers come back through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

bool StoreValue::operator==(const StoreValue& o) const {
    if (kind != o.kind) return false;
    return kind == Kind::Int ? i == o.i : std::bit_cast<uint32_t>(f) == std::bit_cast<uint32_t>(o.f);
}

// Empty input gives 0. Existing files carry this sum, so any change to the result makes them fail
// to load.
uint32_t crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string formatStoreValue(const StoreValue& v) {
    char buf[64];
    if (v.kind == StoreValue::Kind::Int) {
        auto end = std::to_chars(buf, buf + sizeof buf, v.i).ptr;
        return std::string(buf, end);
    }
    // Only the sign of a NaN is kept in the text, not its payload bits.
    if (std::isnan(v.f)) return std::signbit(v.f) ? "-nan" : "nan";
    auto end = std::to_chars(buf, buf + sizeof buf, v.f).ptr;
    std::string s(buf, end);
    // Leaves before the point is added: "inf.0" would not read back.
    if (std::isinf(v.f)) return s;
    // Shortest form may print 1.0f as "1" or 1e10f as "1e+10"; a point keeps floats
    // recognisable as floats to whoever reads the file.
    if (s.find('.') == std::string::npos) {
        // The point goes before the exponent, so "1e+10" becomes "1.0e+10", and at the end
        // otherwise, so "1" becomes "1.0".
        size_t e = s.find('e');
        s.insert(e == std::string::npos ? s.size() : e, ".0");
    }
    return s;
}

// The whole text must fit the kind: "5.0" is refused as an int, and 2147483648 is refused rather
// than clamped, while "5" is accepted as a float.
std::optional<StoreValue> parseStoreValue(StoreValue::Kind kind, std::string_view text) {
    if (kind == StoreValue::Kind::Int) {
        auto v = parseWhole<int32_t>(text);
        if (!v) return std::nullopt;
        return StoreValue::ofInt(*v);
    }
    if (text == "nan") return StoreValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
    if (text == "-nan") return StoreValue::ofFloat(-std::numeric_limits<float>::quiet_NaN());
    if (text == "inf") return StoreValue::ofFloat(std::numeric_limits<float>::infinity());
    if (text == "-inf") return StoreValue::ofFloat(-std::numeric_limits<float>::infinity());
    // from_chars would also take "infinity" or "nan(...)"; we only ever write the forms above.
    if (text.find_first_of("nNiI") != std::string_view::npos) return std::nullopt;
    auto v = parseWhole<float>(text, std::chars_format::general);
    if (!v) return std::nullopt;
    return StoreValue::ofFloat(*v);
}

// Entries must already be sorted by key without duplicates, since decodeStoreFile() refuses
// anything else. The key "lives" with the int 3 becomes the line "i 5 lives 3".
std::string encodeStoreFile(const StoreEntries& entries) {
    std::string out;
    out.reserve(64 + entries.size() * 40);
    out += kMagic;
    out += std::to_string(kStoreFormatVersion);
    out += '\n';
    out += kEntries;
    out += std::to_string(entries.size());
    out += '\n';
    for (const auto& [key, value] : entries) {
        out += value.kind == StoreValue::Kind::Int ? "i " : "f ";
        // The length in bytes lets a key hold spaces or even newlines without confusing the
        // decoder.
        out += std::to_string(key.size());
        out += ' ';
        out += key;
        out += ' ';
        out += formatStoreValue(value);
        out += '\n';
    }
    char crc[9];
    // Taken before the checksum label is appended, so the sum covers exactly the lines above it.
    std::to_chars_result r = std::to_chars(crc, crc + 8, crc32(out), 16);
    std::string hex(crc, r.ptr);
    out += kChecksum;
    // to_chars does not pad, and the decoder insists on eight digits: 1f is written as 0000001f.
    out.append(8 - hex.size(), '0');
    out += hex;
    out += '\n';
    return out;
}

std::optional<StoreEntries> decodeStoreFile(std::string_view bytes, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<StoreEntries> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("the file is empty");

    Reader in{bytes};
    // A file that ends inside the magic text, such as "vorgo-", counts as cut short rather than
    // foreign.
    if (!in.eat(kMagic)) return fail(kMagic.starts_with(bytes) ? "truncated" : "not a settings file");
    auto versionText = in.until('\n');
    if (!versionText) return fail("truncated");
    auto version = parseWhole<int>(*versionText);
    if (!version) return fail("unreadable format version");
    // Checked ahead of the checksum, so a file with another version number is reported as that and
    // not as damaged.
    if (*version != kStoreFormatVersion) return fail("unknown format version " + std::to_string(*version));

    // The checksum is the last line; a file cut short anywhere loses it or fails it.
    size_t lastLine = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
    if (bytes.back() != '\n' || lastLine == std::string_view::npos) return fail("truncated (no checksum)");
    // Now the offset of the checksum line's first byte, and so also the length of the text the sum
    // covers.
    lastLine += 1;
    std::string_view crcLine = bytes.substr(lastLine, bytes.size() - 1 - lastLine);
    if (!crcLine.starts_with(kChecksum) || crcLine.size() != kChecksum.size() + 8)
        return fail("truncated (no checksum)");
    auto stored = parseWhole<uint32_t>(crcLine.substr(kChecksum.size()), 16);
    if (!stored) return fail("truncated (no checksum)");
    if (*stored != crc32(bytes.substr(0, lastLine))) return fail("bad checksum");

    // From here on the bytes are what the writer wrote, so a mistake means a bug or a hand edit.
    in.text = bytes.substr(0, lastLine);
    if (!in.eat(kEntries)) return fail("no entry count");
    auto countText = in.until('\n');
    auto count = countText ? parseWhole<uint64_t>(*countText) : std::nullopt;
    if (!count) return fail("unreadable entry count");

    StoreEntries entries;
    // The count is only a hint here: capping it by the file size keeps an absurd number from
    // reserving huge memory.
    entries.reserve(std::min<uint64_t>(*count, bytes.size() / 8));
    // A count that is too high runs into the end of the text and fails as an unknown kind.
    for (uint64_t n = 0; n < *count; ++n) {
        std::string where = "entry " + std::to_string(n + 1) + ": ";
        StoreValue::Kind kind;
        if (in.eat("i "))
            kind = StoreValue::Kind::Int;
        else if (in.eat("f "))
            kind = StoreValue::Kind::Float;
        else
            return fail(where + "unknown kind");
        auto lengthText = in.until(' ');
        auto length = lengthText ? parseWhole<uint64_t>(*lengthText) : std::nullopt;
        if (!length) return fail(where + "unreadable key length");
        auto key = in.take(*length);
        if (!key || !in.eat(" ")) return fail(where + "key runs past the end");
        auto valueText = in.until('\n');
        auto value = valueText ? parseStoreValue(kind, *valueText) : std::nullopt;
        if (!value) return fail(where + "unreadable value");
        // Strictly ascending, so duplicates fail too; the store's binary search relies on this
        // order.
        if (!entries.empty() && !(entries.back().first < *key)) return fail(where + "keys out of order");
        entries.emplace_back(std::string(*key), *value);
    }
    // Catches a count that is too low, which would otherwise drop the remaining entries silently.
    if (in.pos != in.text.size()) return fail("more entries than counted");
    return entries;
}

} // namespace vorgo
