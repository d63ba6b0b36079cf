#include <algorithm>
#include <new>
#include <vector>

#include "foundation/crypto/base64_buffers.h"
#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"

using kx::crypto::DecodeBase64;
using kx::crypto::EncodeBase64;

namespace {

// The site expects the UTF-8 text followed by two zero bytes.
constexpr int kTrailingZeros = 2;

}  // namespace

void CEncodeApi::Base64EncodeUtf8(CStringEx& strText) {
  try {
    const wchar_t* text = strText.GetString();
    const int withTerminator = WideToUtf8Raw(text, -1, nullptr, 0);
    if (withTerminator <= 0) return;
    std::vector<BYTE> bytes(static_cast<size_t>(withTerminator - 1 + kTrailingZeros), 0);
    WideToUtf8Raw(text, -1, reinterpret_cast<char*>(bytes.data()), withTerminator);
    strText = EncodeBase64(bytes.data(), bytes.size()).c_str();
  } catch (const std::bad_alloc&) {
    return;  // the text stays as it was
  }
}

void CEncodeApi::Base64DecodeUtf8(CStringEx& strText) {
  try {
    std::unique_ptr<char[]> narrow = WideToMultiByteAlloc(strText.GetString(), CP_THREAD_ACP);
    std::vector<BYTE> bytes = DecodeBase64(narrow.get(), 0);
    // Bytes after the first zero byte are dropped, the two that Base64EncodeUtf8 adds among them.
    strText = Utf8ToWide(reinterpret_cast<const char*>(bytes.data())).c_str();
  } catch (const std::bad_alloc&) {
    return;  // the text stays as it was
  }
}

std::string CEncodeApi::Base64EncodeBytes(const BYTE* pData, int nLength) {
  if (!pData || nLength < 1) return std::string();
  return EncodeBase64(pData, static_cast<size_t>(nLength));
}

void CEncodeApi::Base64DecodeToBuffer(const std::string& strText, BYTE* pOut, int* pnLength) {
  if (!pOut || !pnLength || *pnLength < 0 || static_cast<size_t>(*pnLength) < strText.size()) return;
  if (strText.empty()) {
    *pnLength = 0;
    return;
  }
  // Never more bytes than characters, but the decoder's own zero byte may not fit in pOut.
  std::vector<BYTE> bytes = DecodeBase64(strText.data(), static_cast<UINT>(strText.size()));
  const size_t count = bytes.size() - 1;
  std::copy_n(bytes.begin(), count, pOut);
  *pnLength = static_cast<int>(count);
}
