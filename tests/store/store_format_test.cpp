/*
 * Pins the text form of the settings store at three levels: the checksum, single values and whole
 * files. Value tests write with formatStoreValue and read with parseStoreValue; file tests do the
 * same with encodeStoreFile and decodeStoreFile. Damage is made in two ways: by altering the bytes
 * of a good file, or by writing a body by hand and passing it through sealed(), which leaves the
 * decoder only the structure to object to. oddEntries() supplies the awkward keys for the round
 * trip, damage and cut tests.
 */
#include "engine/store/store_format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace vorgo {
namespace {

using Kind = StoreValue::Kind;

TEST(Crc32, MatchesTheStandardCheckValue) {
    // This is the well-known check value of the CRC-32 used by zlib and PNG, so a wrong
    // polynomial, bit order or final inversion shows up here.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

// One value and its exact text, checked in both directions.
struct FormatCase {
    StoreValue value;
    const char* text;
};

TEST(FormatStoreValue, IntsPlainFloatsAlwaysWithAPoint) {
    const float inf = std::numeric_limits<float>::infinity();
    // A whole float still gets a point: 1.0f is "1.0", and 1e10f takes it before the exponent,
    // "1.0e+10". The digits are the fewest that read back to the same float, so the smallest
    // denormal, about 1.4e-45, is written "1.0e-45".
    const FormatCase cases[] = {
        {StoreValue::ofInt(0), "0"},
        {StoreValue::ofInt(-2), "-2"},
        {StoreValue::ofInt(std::numeric_limits<int32_t>::min()), "-2147483648"},
        {StoreValue::ofInt(std::numeric_limits<int32_t>::max()), "2147483647"},
        {StoreValue::ofFloat(0.5f), "0.5"},
        {StoreValue::ofFloat(1.0f), "1.0"},
        {StoreValue::ofFloat(0.0f), "0.0"},
        {StoreValue::ofFloat(-0.0f), "-0.0"},
        {StoreValue::ofFloat(-3.0f), "-3.0"},
        {StoreValue::ofFloat(0.1f), "0.1"},
        {StoreValue::ofFloat(1e10f), "1.0e+10"},
        {StoreValue::ofFloat(std::numeric_limits<float>::max()), "3.4028235e+38"},
        {StoreValue::ofFloat(std::numeric_limits<float>::denorm_min()), "1.0e-45"},
        {StoreValue::ofFloat(inf), "inf"},
        {StoreValue::ofFloat(-inf), "-inf"},
        {StoreValue::ofFloat(std::numeric_limits<float>::quiet_NaN()), "nan"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatStoreValue(c.value), c.text);
        auto back = parseStoreValue(c.value.kind, c.text);
        ASSERT_TRUE(back.has_value());
        // The nan row passes only because StoreValue's equality is not plain float ==, under which
        // NaN differs from itself.
        EXPECT_EQ(*back, c.value);
    }
}

TEST(FormatStoreValue, EveryFloatReadsBackToTheSameBits) {
    std::mt19937 rng(7);
    // The default range covers all 32 bits, so denormals, infinities and NaNs can come up too. The
    // fixed seed repeats the same sequence on each run.
    std::uniform_int_distribution<uint32_t> bits;
    for (int n = 0; n < 200000; ++n) {
        float f = std::bit_cast<float>(bits(rng));
        if (std::isnan(f)) continue; // NaN payloads are not kept, only the sign
        auto back = parseStoreValue(Kind::Float, formatStoreValue(StoreValue::ofFloat(f)));
        ASSERT_TRUE(back.has_value()) << formatStoreValue(StoreValue::ofFloat(f));
        // Bits are compared because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::bit_cast<uint32_t>(back->f), std::bit_cast<uint32_t>(f));
    }
}

TEST(ParseStoreValue, RejectsAnythingButTheWrittenForms) {
    // Several of these are accepted by the C library's number parsers: a leading space or plus,
    // "infinity", "nan(1)". The store takes just what it writes itself. 2147483648 is one above
    // the int32 maximum, and 1e99 is beyond float.
    const std::pair<Kind, const char*> cases[] = {
        {Kind::Int, ""},         {Kind::Int, "2147483648"}, {Kind::Int, "+1"},      {Kind::Int, "1.0"},
        {Kind::Int, " 1"},       {Kind::Int, "1 "},         {Kind::Int, "0x10"},    {Kind::Float, ""},
        {Kind::Float, "abc"},    {Kind::Float, "1.0x"},     {Kind::Float, "1e99"},  {Kind::Float, "infinity"},
        {Kind::Float, "nan(1)"}, {Kind::Float, "+1.0"},     {Kind::Float, "1.0\r"},
    };
    for (auto [kind, text] : cases)
        EXPECT_FALSE(parseStoreValue(kind, text).has_value()) << '"' << text << '"';
}

// Keys that imitate the file's own lines, or hold newlines and NUL bytes, come back only if the
// decoder goes by the stored key length and never searches for a separator.
StoreEntries oddEntries() {
    // The NUL key needs its explicit length, 3 + 1 + 6 = 10, since building it from the bare
    // literal would stop at the NUL.
    StoreEntries e = {
        {"", StoreValue::ofInt(1)},
        {" ", StoreValue::ofInt(2)},
        {std::string("nul\0inside", 10), StoreValue::ofInt(3)},
        {"\n", StoreValue::ofFloat(0.25f)},
        {"crc32 00000000", StoreValue::ofInt(4)},
        {"entries 9\nf 1 x 1.0\n", StoreValue::ofFloat(-1.5f)},
        {"i 3 abc 5", StoreValue::ofInt(-5)},
        {"levelmanager", StoreValue::ofInt(7)},
        {"looksens", StoreValue::ofFloat(0.1f)},
        {"\xD0\xAF\xD0\xB7\xD1\x8B\xD0\xBA", StoreValue::ofInt(8)}, // "Язык"
        {std::string(5000, 'k'), StoreValue::ofFloat(1e-30f)},
    };
    // The decoder refuses keys out of order. std::string compares bytes as unsigned, so the key
    // starting with 0xD0 sorts after the ASCII ones.
    std::sort(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return e;
}

TEST(StoreFile, OddKeysAndValuesRoundTrip) {
    const StoreEntries entries = oddEntries();
    std::string error;
    auto back = decodeStoreFile(encodeStoreFile(entries), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, entries);
}

TEST(StoreFile, EmptyStoreRoundTrips) {
    std::string error;
    // A store without entries still encodes to a file that decodes, whereas zero bytes count as
    // damage below.
    auto back = decodeStoreFile(encodeStoreFile({}), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_TRUE(back->empty());
}

TEST(StoreFile, WrittenFormIsReadableText) {
    const StoreEntries entries = {{"levelmanager", StoreValue::ofInt(3)},
                                  {"looksens", StoreValue::ofFloat(0.5f)}};
    // An entry is the kind letter, the key's length in bytes, the key and the value:
    // "levelmanager" has 12 bytes, hence "i 12 levelmanager 3".
    std::string body = "vorgo-settings 1\nentries 2\ni 12 levelmanager 3\nf 8 looksens 0.5\n";
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32(body));
    // The checksum covers everything before its own line, including the newline that ends the last
    // entry.
    EXPECT_EQ(encodeStoreFile(entries), body + "crc32 " + crc + "\n");
}

// Appends a correct checksum, so that only the structure is under test.
std::string sealed(const std::string& body) {
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32(body));
    // The body must end in a newline, or the checksum would run on from its last line.
    return body + "crc32 " + crc + "\n";
}

struct DamageCase {
    const char* name;
    std::string bytes;
};

TEST(StoreFile, DamageIsRecognised) {
    const std::string good = encodeStoreFile(oddEntries());
    std::string flipped = good;
    // The middle of the file lies inside the 5000-byte key, where 'k' becomes 'j'. Lengths and key
    // order stay valid, so only the checksum can tell.
    flipped[good.size() / 2] ^= 0x01;
    std::string wrongCrc = good;
    // The last byte is the newline, so size - 2 is the final hex digit. It is swapped for a
    // different digit, which keeps the line well formed.
    wrongCrc[good.size() - 2] = wrongCrc[good.size() - 2] == '0' ? '1' : '0';
    const std::string header = "vorgo-settings 1\n";

    // 4294967296 is 2^32 and would wrap to 0 in 32 bits, so it tests the range check. The
    // duplicate key differs in kind, yet is refused all the same: keys must rise strictly.
    const DamageCase cases[] = {
        {"empty", ""},
        {"garbage", "\x89PNG\r\n\x1a\n\0\0\0"},
        {"cut inside the magic", "vorgo-set"},
        {"cut after the header", header},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"last newline missing", good.substr(0, good.size() - 1)},
        {"checksum line missing", good.substr(0, good.rfind("crc32 "))},
        {"one bit flipped", flipped},
        {"checksum changed", wrongCrc},
        {"newer format", sealed("vorgo-settings 2\nentries 0\n")},
        {"version not a number", sealed("vorgo-settings one\nentries 0\n")},
        {"no entry count", sealed(header + "i 1 a 1\n")},
        {"fewer entries than counted", sealed(header + "entries 2\ni 1 a 1\n")},
        {"more entries than counted", sealed(header + "entries 1\ni 1 a 1\ni 1 b 1\n")},
        {"huge count", sealed(header + "entries 99999999999999\ni 1 a 1\n")},
        {"unknown kind", sealed(header + "entries 1\ns 1 a 1\n")},
        {"key length past the end", sealed(header + "entries 1\ni 999 a 1\n")},
        {"key length not a number", sealed(header + "entries 1\ni x a 1\n")},
        {"int out of range", sealed(header + "entries 1\ni 1 a 4294967296\n")},
        {"float for an int", sealed(header + "entries 1\ni 1 a 1.5\n")},
        {"text after the value", sealed(header + "entries 1\ni 1 a 1 2\n")},
        {"keys out of order", sealed(header + "entries 2\ni 1 b 1\ni 1 a 1\n")},
        {"duplicate key", sealed(header + "entries 2\ni 1 a 1\nf 1 a 1.0\n")},
    };
    for (const DamageCase& c : cases) {
        // Declared anew for each case, so that a message left by an earlier one cannot satisfy the
        // check for a reason.
        std::string error;
        EXPECT_FALSE(decodeStoreFile(c.bytes, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(StoreFile, EveryCutOfAGoodFileIsRejected) {
    const std::string good = encodeStoreFile(oddEntries());
    // Stops one short of the full size, as the whole file is valid. The longest cut lacks just the
    // final newline.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string error;
        ASSERT_FALSE(decodeStoreFile(std::string_view(good).substr(0, n), &error).has_value())
            << "cut at " << n;
    }
}

} // namespace
} // namespace vorgo
