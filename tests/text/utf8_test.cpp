/*
 * Checks decodeUtf8 in two ways. A table compares the whole-string form with exact code points for
 * good and bad input, and a sweep drives the stepping form, which moves `pos` forward itself, and
 * checks general rules only.
 */
#include "engine/text/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace vorgo {
namespace {

constexpr char32_t R = kReplacementChar;

struct Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// googletest finds this overload by argument lookup, so a failure prints the row's name and not
// its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Utf8Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Decode, GivesExpectedCodePoints) {
    const Case& c = GetParam();
    const auto got = decodeUtf8(c.bytes);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected);
}

// A cut-off but so far valid sequence gives one R: E6 96 at the end is one. Bytes that cannot
// continue their lead count singly, so E0 80 AF gives three. Literals such as "\x80" "a" are split
// because the hex escape would swallow the 'a'.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(Case{"ascii", "Go", U"Go"},
                      Case{"twoBytes", "\xC3\xA9", U"\u00E9"},
                      Case{"threeBytes", "\xE6\x96\xB0", U"\u65B0"},
                      Case{"fourBytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      Case{"highest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
                      Case{"embeddedNul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
                      Case{"loneContinuation", "\x80" "a", {R, U'a'}},
                      Case{"invalidLead", "\xFF" "a", {R, U'a'}},
                      Case{"overlongTwoBytes", "\xC0\xAF", {R, R}},
                      Case{"overlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
                      Case{"surrogate", "\xED\xA0\x80", {R, R, R}},
                      Case{"aboveUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
                      Case{"truncatedAtEnd", "a\xE6\x96", {U'a', R}},
                      Case{"truncatedBeforeNext", "\xE6\x96" "a", {R, U'a'}},
                      Case{"truncatedBeforeLead", "\xF0\x9F\xE6\x96\xB0", {R, U'\u65B0'}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every pair of bytes, alone and before a tail: decoding always advances, never
// reads past the end and only yields scalar values.
TEST(Utf8, AnyBytesDecodeToScalarValues) {
    // The counters are int because a char cannot hold 256, the value that ends the loop.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            for (const std::string& text : {std::string{char(a), char(b)}, std::string{char(a), char(b), '\x80'}}) {
                std::size_t pos = 0, count = 0;
                while (pos < text.size()) {
                    const std::size_t before = pos;
                    const char32_t cp = decodeUtf8(text, pos);
                    // Without progress here the while loop would not end.
                    ASSERT_GT(pos, before);
                    ASSERT_LE(pos, text.size());
                    ASSERT_TRUE(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) << a << " " << b;
                    ++count;
                }
                ASSERT_LE(count, text.size());
            }
        }
    }
}

}  // namespace
}  // namespace vorgo
