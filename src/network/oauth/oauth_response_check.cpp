#include "network/oauth/oauth_response_check.h"

#include <cwchar>

#include "foundation/text/string_ex.h"
#include "foundation/trace/trace.h"
#include "network/oauth/xml_root.h"
#include "platform/com_init.h"

bool COAuthResponseCheck::IsAccessTokenExpire(const wchar_t* lpszResponse) {
  if (!lpszResponse) return false;
  {
    const kx::platform::CComInit com;
    Microsoft::WRL::ComPtr<IUnknown> root;
    if (kx::oauth::LoadXmlRoot(lpszResponse, root)) {
      const CStringEx strExceptionID =
          kx::oauth::XmlText(root.Get(), L"//serv:header/serv:response/serv:exceptionID");
      if (strExceptionID.CompareNoCase(L"050007") == 0) return true;
      const CStringEx strReason = kx::oauth::XmlText(root.Get(), L"Reason");
      if (strReason.CompareNoCase(L"BadAccessToken") == 0 ||
          strReason.CompareNoCase(L"AccessTokenExpired") == 0) {
        return true;
      }
    }
  }
  // The site's JSON interfaces answer a rejected token with one of these codes.
  if (std::wcsstr(lpszResponse, L"\"code\":401000")) {
    KX_TRACE_WARNING("code 401000", KX_NAMED("COAuthResponseCheck::IsAccessTokenExpire", ""));
    return true;
  }
  if (std::wcsstr(lpszResponse, L"\"errorCode\":\"000100\"")) {
    KX_TRACE_WARNING("errorCode 000100", KX_NAMED("COAuthResponseCheck::IsAccessTokenExpire", ""));
    return true;
  }
  return false;
}
