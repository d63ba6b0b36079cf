#include "signin/dialogs/browser_control/page_url.h"

#include <windows.h>

namespace kx::signin {

std::wstring NormalizedPageUrl(std::wstring strUrl) {
  strUrl.erase(0, strUrl.find_first_not_of(L" \t\r\n"));
  if (!strUrl.empty()) {
    ::CharLowerBuffW(strUrl.data(), static_cast<DWORD>(strUrl.size()));
  }
  return strUrl;
}

std::wstring PageUrlForTrace(const std::wstring& strUrl) {
  return strUrl.substr(0, strUrl.find_first_of(L"?#"));
}

}  // namespace kx::signin
