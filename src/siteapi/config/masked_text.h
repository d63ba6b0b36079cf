// Texts of 37 bytes kept masked in the module: the stored bytes are the text XORed with a 50-byte
// mask table, so the plain text does not stand in the module's file. Used for the data-protection
// entropy texts of the files and caches that the suite's modules share. Reentrant; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "foundation/crypto/scrambled_text.h"

inline constexpr size_t kMaskedTextLength = 37;
using MaskedText = std::array<unsigned char, kMaskedTextLength>;

// The text of a stored value: byte i is stored byte i XOR the mask table's byte i, up to the first
// zero byte (at most 37 bytes).
std::string RestoreMaskedText(const unsigned char* pStored);

// The mask table: its size (50), its byte at index i mod 50, the address of entry i (i below 50),
// and a byte combined with the table byte at index i mod 50.
size_t MaskTableSize();
unsigned char MaskTableByte(size_t i);
const unsigned char* MaskTableEntry(size_t i);
unsigned char MaskByte(unsigned char value, size_t i);

// The masked form of a text of at most 37 bytes, padded with masked zero bytes; made only at
// compile time, so that the plain text stays out of the module.
template <size_t Size>
consteval MaskedText MaskText(const char (&plain)[Size]) {
  static_assert(Size - 1 <= kMaskedTextLength, "a masked text has at most 37 bytes");
  const auto& table = kx::crypto::kScrambleTable;
  MaskedText stored{};
  for (size_t i = 0; i < kMaskedTextLength; ++i) {
    const unsigned char plainByte = i + 1 < Size ? static_cast<unsigned char>(plain[i]) : 0;
    stored[i] = plainByte ^ table[i % table.size()];
  }
  return stored;
}

// The entropy text of the shared feature-configuration file.
const MaskedText& FeatureConfigEntropyMasked();
// The entropy text of the shared-memory cache.
const MaskedText& DataCacheEntropyMasked();
