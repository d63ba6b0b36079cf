#include <iterator>

#include "foundation/crypto/encode_api.h"
#include "foundation/crypto/url_text.h"

namespace {

constexpr wchar_t kSchemeSeparator[] = L"://";
constexpr size_t kMinHostLength = 3;

// Stray separators and dots that hosts paste around a URL.
void TrimUrlEnds(std::wstring& text) {
  kx::crypto::TrimTrailingSet(text, L" \t\r\n\\/.");
  kx::crypto::TrimLeadingSet(text, L" \t\r\n.");
}

}  // namespace

BOOL CEncodeApi::NormalizeHttpsUrl(CStringEx& strUrl) {
  if (strUrl.GetLength() == 0) return FALSE;
  std::wstring text = strUrl.GetString();
  TrimUrlEnds(text);
  if (text.find(L'.') == std::wstring::npos || text.size() < kMinHostLength) return FALSE;
  text.erase(0, kx::crypto::SchemeLength(text));
  strUrl = (kx::crypto::kHttpsScheme + text).c_str();
  return TRUE;
}

BOOL CEncodeApi::HasUrlPath(const CStringEx& strUrl) {
  std::wstring text = strUrl.GetString();
  TrimUrlEnds(text);
  const size_t scheme = text.find(kSchemeSeparator);
  if (scheme != std::wstring::npos) text.erase(0, scheme + std::size(kSchemeSeparator) - 1);
  return text.find(L'/', 1) != std::wstring::npos;
}

void CEncodeApi::GetHttpsHostUrl(CStringEx& strUrl) {
  if (strUrl.GetLength() == 0) return;
  const std::wstring text = strUrl.GetString();
  const size_t start = kx::crypto::SchemeLength(text);
  const size_t end = text.find(L'/', start);
  std::wstring host = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
  kx::crypto::TrimLeadingSet(host, kx::crypto::kBlanks);
  kx::crypto::TrimTrailingSet(host, kx::crypto::kBlanks);
  if (host.empty()) return;
  strUrl = (kx::crypto::kHttpsScheme + host).c_str();
}

void CEncodeApi::JoinUrlPath(CStringEx& strBase, LPCWSTR lpszPart) {
  constexpr wchar_t kSeparators[] = L" \t\r\n/\\";
  std::wstring base = strBase.GetString();
  std::wstring part = lpszPart ? lpszPart : L"";
  kx::crypto::TrimTrailingSet(base, kSeparators);
  kx::crypto::TrimLeadingSet(part, kSeparators);
  strBase = (base + L'/' + part).c_str();
}
