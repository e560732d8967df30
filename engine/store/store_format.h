// The text form of the settings file, kept apart from the file handling so it can be tested alone.
//
//   vorgo-settings 1
//   entries 2
//   i 12 levelmanager 3
//   f 8 looksens 0.5
//   crc32 631948ae
//
// Each entry is its kind (i or f), the key's length in bytes, the key itself (any bytes, newlines
// included) and the value. Keys are sorted and unique. The last line holds the CRC-32 of every
// byte before it, so a torn or damaged file is recognised rather than half-read.
#pragma once

#include "engine/store/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorgo {

constexpr int kStoreFormatVersion = 1;

/// CRC-32 (IEEE 802.3, the one zip and PNG use).
uint32_t crc32(std::string_view bytes);

/// `entries` must be sorted by key with unique keys, as Store::entries() gives them.
std::string encodeStoreFile(const StoreEntries& entries);

/// The entries of a settings file, or nullopt with a short reason in `error` ("bad checksum").
std::optional<StoreEntries> decodeStoreFile(std::string_view bytes, std::string* error);

/// Reads back what formatStoreValue() wrote for a value of that kind; the whole text must match.
std::optional<StoreValue> parseStoreValue(StoreValue::Kind kind, std::string_view text);

} // namespace vorgo
