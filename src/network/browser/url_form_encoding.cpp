// The form encoding of URL texts and its decoding.
#include <string>

#include "foundation/text/conversions.h"
#include "network/browser/out_text.h"
#include "network/browser/url_helpers.h"

namespace {

constexpr wchar_t kLowerHexDigits[] = L"0123456789abcdef";

bool IsAsciiAlphanumeric(unsigned ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// The value of a hexadecimal digit, -1 for anything else.
int HexValue(unsigned ch) {
  if (ch >= '0' && ch <= '9') return static_cast<int>(ch - '0');
  if (ch >= 'a' && ch <= 'f') return static_cast<int>(ch - 'a' + 10);
  if (ch >= 'A' && ch <= 'F') return static_cast<int>(ch - 'A' + 10);
  return -1;
}

unsigned LowByte(wchar_t ch) { return static_cast<unsigned>(ch) & 0xFFu; }

}  // namespace

BOOL UrlEncodeUtf8(wchar_t** out, const wchar_t* text) {
  if (!out) return FALSE;
  kx::network::FreeOutText(out);
  if (!text) return FALSE;
  const std::string utf8 = WideToUtf8(text);
  std::wstring encoded;
  encoded.reserve(utf8.size() * 3);
  for (const char byte : utf8) {
    const auto value = static_cast<unsigned char>(byte);
    if (IsAsciiAlphanumeric(value)) {
      encoded += static_cast<wchar_t>(value);
    } else if (value == ' ') {
      encoded += L'+';
    } else {
      encoded += L'%';
      encoded += kLowerHexDigits[value >> 4];
      encoded += kLowerHexDigits[value & 0x0F];
    }
  }
  return kx::network::HandOutText(out, encoded);
}

wchar_t* UrlDecodeUtf8(const wchar_t* text, wchar_t* out, int outChars) {
  if (!text || !out || outChars < 1 || !*text) return nullptr;
  std::string bytes;
  for (const wchar_t* p = text; *p;) {
    const unsigned ch = LowByte(*p);
    // p[1] is tested first, so a terminator right after the "%" stops the look-ahead.
    const int high = ch == '%' ? HexValue(LowByte(p[1])) : -1;
    const int low = high >= 0 ? HexValue(LowByte(p[2])) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      p += 3;
    } else {
      bytes += static_cast<char>(ch == '+' ? ' ' : ch);
      ++p;
    }
  }
  const int units = Utf8ToWideRaw(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  // A cut decoding is not the value: a result without room for all of it fails.
  if (units <= 0 || units >= outChars) return nullptr;
  if (Utf8ToWideRaw(bytes.data(), static_cast<int>(bytes.size()), out, units) != units) return nullptr;
  out[units] = L'\0';
  return out;
}
