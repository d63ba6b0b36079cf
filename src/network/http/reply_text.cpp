#include "network/http/reply_text.h"

#include <climits>
#include <cstring>
#include <vector>

namespace kx::network {

bool IsReplyComplete(HINTERNET hRequest, unsigned __int64 nBytesRead) {
  wchar_t length[32] = {};
  DWORD dwSize = sizeof(length);
  if (!::HttpQueryInfoW(hRequest, HTTP_QUERY_CONTENT_LENGTH, length, &dwSize, nullptr)) return true;
  return nBytesRead >= _wcstoui64(length, nullptr, 10);
}

size_t LengthBeforeNul(const char* pBytes, size_t nBytes) noexcept {
  const void* nul = std::memchr(pBytes, 0, nBytes);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - pBytes) : nBytes;
}

CStringEx CodePageBytesToText(const std::string& bytes, UINT nCodePage) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return CStringEx();
  const int nBytes = static_cast<int>(bytes.size());
  const int units = ::MultiByteToWideChar(nCodePage, 0, bytes.data(), nBytes, nullptr, 0);
  if (units <= 0) return CStringEx();
  std::vector<wchar_t> text(static_cast<size_t>(units) + 1, L'\0');
  ::MultiByteToWideChar(nCodePage, 0, bytes.data(), nBytes, text.data(), units);
  return CStringEx(text.data());
}

CStringEx Utf8BytesToText(const std::string& bytes) { return CodePageBytesToText(bytes, CP_UTF8); }

}  // namespace kx::network
