#include "signin/login/login_url_text.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace kx::signin {

namespace {
constexpr wchar_t kHttpsScheme[] = L"https://";
constexpr wchar_t kHostBreakers[] = L"@\\/?#";
}  // namespace

bool IsUsableLoginHost(const CStringEx& strHost) {
  if (strHost.GetLength() == 0) return false;
  for (int i = 0; i < strHost.GetLength(); ++i) {
    const wchar_t ch = strHost.GetAt(i);
    if (std::iswspace(ch) || std::iswcntrl(ch) || std::wcschr(kHostBreakers, ch) != nullptr) return false;
  }
  return true;
}

CStringEx HttpsAuthority(const wchar_t* lpszUrl) {
  if (lpszUrl == nullptr) return CStringEx();
  const size_t schemeLength = std::wcslen(kHttpsScheme);
  if (_wcsnicmp(lpszUrl, kHttpsScheme, schemeLength) != 0) return CStringEx();
  const std::wstring rest(lpszUrl + schemeLength);
  const std::wstring authority = rest.substr(0, rest.find_first_of(L"/?#"));
  if (authority.find_first_of(L"@\\") != std::wstring::npos) return CStringEx();
  return CStringEx(authority.c_str());
}

}  // namespace kx::signin
