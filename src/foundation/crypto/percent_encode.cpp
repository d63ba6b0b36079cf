#include <cstring>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"

namespace {
constexpr size_t kMaxBytes = 0xA00000;  // 10 MiB
constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
}  // namespace

CStringEx CEncodeApi::PercentEncodeBytes(const char* lpszText) {
  if (!lpszText) return CStringEx();
  const size_t length = strnlen(lpszText, kMaxBytes);
  if (length >= kMaxBytes) return CStringEx();
  std::wstring result;
  result.reserve(length * 3);
  for (size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(lpszText[i]);
    result += L'%';
    result += kHexDigits[byte >> 4];
    result += kHexDigits[byte & 0x0F];
  }
  return CStringEx(result.c_str());
}

CStringEx CEncodeApi::PercentEncodeText(UINT nCodePage, LPCWSTR lpszText) {
  return PercentEncodeBytes(WideToMultiByteAlloc(lpszText, nCodePage).get());
}

void CEncodeApi::PercentEncodeText(UINT nCodePage, CStringEx& strText) {
  strText = PercentEncodeText(nCodePage, strText.GetString());
}
