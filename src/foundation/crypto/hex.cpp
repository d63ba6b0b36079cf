#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "foundation/crypto/encode_api.h"

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr size_t kByteToHexBuffer = 16;

// The value of one hexadecimal digit; -1 for any other character.
int DigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string CEncodeApi::BytesToHex(const BYTE* pData, int nLength) {
  std::string hex;
  if (!pData || nLength < 1) return hex;
  hex.reserve(static_cast<size_t>(nLength) * 2);
  for (int i = 0; i < nLength; ++i) {
    hex += kUpperDigits[pData[i] >> 4];
    hex += kUpperDigits[pData[i] & 0x0F];
  }
  return hex;
}

const char* CEncodeApi::ByteToHex(BYTE value) {
  // One buffer per thread, so that callers on other threads do not overwrite it.
  thread_local char buffer[kByteToHexBuffer];
  std::snprintf(buffer, sizeof(buffer), "%02x", value);
  return buffer;
}

int CEncodeApi::HexToBytes(std::string& strHex, BYTE** ppOut) {
  const std::string hex = std::move(strHex);
  strHex.clear();
  if (!ppOut) return 0;
  *ppOut = nullptr;
  const size_t count = hex.size() / 2;
  if (count == 0 || count > static_cast<size_t>(INT_MAX)) return 0;
  std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[count]);
  if (!bytes) return 0;
  for (size_t i = 0; i < count; ++i) {
    const int high = DigitValue(hex[2 * i]);
    const int low = DigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return 0;
    bytes[i] = static_cast<BYTE>(high << 4 | low);
  }
  *ppOut = bytes.release();
  return static_cast<int>(count);
}

int CEncodeApi::HexToInt(const char* lpszHex) {
  if (!lpszHex) return 0;
  // "%X" reads blanks, a sign, an optional "0x" and the digits into an unsigned int.
  return static_cast<int>(std::strtoul(lpszHex, nullptr, 16));
}
