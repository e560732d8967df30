// The stored settings' file format: whatever decodes must encode to a file that decodes
// to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/store/store_format.h"

using namespace vorgo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto entries = decodeStoreFile(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!entries) return 0;
    auto again = decodeStoreFile(encodeStoreFile(*entries), &error);
    if (!again || *again != *entries) std::abort();
    return 0;
}
