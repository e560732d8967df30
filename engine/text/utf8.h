// UTF-8 decoding that never fails: every ill-formed sequence becomes one U+FFFD
// (the "maximal subpart" rule), so text from data files can always be shown.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vorgo {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it.
// Precondition: pos < text.size(). Always advances by at least one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// The whole text as code points.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace vorgo
