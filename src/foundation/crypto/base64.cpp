#include <cstring>

#include "foundation/crypto/encrypt_func.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';
constexpr size_t kBytesPerGroup = 3;
constexpr size_t kCharsPerGroup = 4;
constexpr size_t kMaxResult = 0xFFFFFFFFu;  // the result is a UINT

// Characters outside the alphabet (the padding too) take the value of 'A'.
constexpr BYTE SextetOf(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return static_cast<BYTE>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<BYTE>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

// How many bytes a final group of 1 to 4 characters gives: always the first; the second unless
// the second or third character is padding; the third unless the third or fourth is. A character
// that is missing counts as padding.
size_t FinalGroupBytes(const char* group, size_t count) noexcept {
  auto isPad = [&](size_t i) { return i >= count || group[i] == kPad; };
  size_t bytes = 1;
  if (!isPad(1) && !isPad(2)) ++bytes;
  if (bytes == 2 && !isPad(3)) ++bytes;
  return bytes;
}

size_t DecodedLength(const char* text, size_t length) noexcept {
  if (length == 0) return 0;
  size_t fullGroups = (length - 1) / kCharsPerGroup;  // every group but the last
  size_t tail = length - fullGroups * kCharsPerGroup;
  return fullGroups * kBytesPerGroup + FinalGroupBytes(text + fullGroups * kCharsPerGroup, tail);
}

}  // namespace

UINT EncryptFunc::base64Encode(char* out, size_t outCapacity, const BYTE* data, UINT length) {
  if (!data) return 0;
  size_t size = length ? length : std::strlen(reinterpret_cast<const char*>(data));
  size_t chars = base64EncodedLength(size);
  if (!out || outCapacity < chars + 1 || chars > kMaxResult) return 0;

  char* next = out;
  for (size_t i = 0; i < size; i += kBytesPerGroup) {
    size_t remaining = size - i;
    unsigned group = static_cast<unsigned>(data[i]) << 16;
    if (remaining > 1) group |= static_cast<unsigned>(data[i + 1]) << 8;
    if (remaining > 2) group |= data[i + 2];
    *next++ = kAlphabet[(group >> 18) & 0x3F];
    *next++ = kAlphabet[(group >> 12) & 0x3F];
    *next++ = remaining > 1 ? kAlphabet[(group >> 6) & 0x3F] : kPad;
    *next++ = remaining > 2 ? kAlphabet[group & 0x3F] : kPad;
  }
  *next = '\0';
  return static_cast<UINT>(chars);
}

UINT EncryptFunc::base64Decode(BYTE* out, size_t outCapacity, const char* text, UINT length) {
  if (!text) return 0;
  size_t size = length ? length : std::strlen(text);
  size_t bytes = DecodedLength(text, size);
  if (!out) return static_cast<UINT>(bytes);
  if (outCapacity < bytes + 1) return 0;

  BYTE* next = out;
  BYTE* const end = out + bytes;
  for (size_t i = 0; i < size && next < end; i += kCharsPerGroup) {
    unsigned group = 0;
    for (size_t k = 0; k < kCharsPerGroup; ++k) {
      group = (group << 6) | (i + k < size ? SextetOf(text[i + k]) : 0u);
    }
    const BYTE decoded[kBytesPerGroup] = {static_cast<BYTE>(group >> 16), static_cast<BYTE>(group >> 8),
                                          static_cast<BYTE>(group)};
    for (size_t k = 0; k < kBytesPerGroup && next < end; ++k) *next++ = decoded[k];
  }
  *next = 0;
  return static_cast<UINT>(bytes);
}
