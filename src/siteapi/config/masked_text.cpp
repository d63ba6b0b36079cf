#include "siteapi/config/masked_text.h"

#include <windows.h>

#include <kxsso/settings.h>

namespace {

const auto& kTable = kx::crypto::kScrambleTable;

}  // namespace

std::string RestoreMaskedText(const unsigned char* pStored) {
  if (!pStored) return {};
  std::array<char, kMaskedTextLength + 1> buffer{};
  // Read through volatile: the optimiser would otherwise fold the constants back into plain bytes.
  const volatile unsigned char* stored = pStored;
  for (size_t i = 0; i < kMaskedTextLength; ++i) buffer[i] = static_cast<char>(MaskByte(stored[i], i));
  std::string text(buffer.data());
  ::SecureZeroMemory(buffer.data(), buffer.size());
  return text;
}

size_t MaskTableSize() { return kTable.size(); }

unsigned char MaskTableByte(size_t i) { return kTable[i % kTable.size()]; }

const unsigned char* MaskTableEntry(size_t i) { return i < kTable.size() ? &kTable[i] : nullptr; }

unsigned char MaskByte(unsigned char value, size_t i) { return value ^ MaskTableByte(i); }

const MaskedText& FeatureConfigEntropyMasked() {
  static constexpr MaskedText kStored = MaskText(kx::settings::kFeatureConfigEntropy);
  return kStored;
}

const MaskedText& DataCacheEntropyMasked() {
  static constexpr MaskedText kStored = MaskText(kx::settings::kDataCacheEntropy);
  return kStored;
}
