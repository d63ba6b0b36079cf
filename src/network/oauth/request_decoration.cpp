#include "network/oauth/request_decoration.h"

#include <cwchar>
#include <iterator>

namespace {

// Pages that take no bearer header.
constexpr const wchar_t* kExemptPages[] = {
    L"featureconfig.php",
    L"getSiteName.php",
    L"callanalyzerevent.php",
    L"authorization/oauth/token",
    L"/authorization/oauth/swap/sk",
    L"tvomjs/warmupanddownload",
};

// Requests that need no sign-in.
constexpr const wchar_t* kAnonymousBodies[] = {
    L"java:com.tavro.service.binding.ep.GetSiteType",
    L"java:com.tavro.webapp.sxa.binding.session.GetSessionInfoAgg",
};

constexpr wchar_t kLineBreak[] = L"\r\n";
constexpr wchar_t kBearerHeader[] = L"Authorization: Bearer";
constexpr wchar_t kFormContentType[] = L"Content-Type: application/x-www-form-urlencoded\r\n";
constexpr wchar_t kContentLanguage[] = L"Content-Language:UTF-8\r\n";

bool Contains(const wchar_t* lpszText, const wchar_t* lpszPart) {
  return lpszText && std::wcsstr(lpszText, lpszPart) != nullptr;
}

bool IsExemptPage(const wchar_t* lpszUrl) {
  for (const wchar_t* lpszPage : kExemptPages) {
    if (Contains(lpszUrl, lpszPage)) return true;
  }
  return false;
}

bool IsPlainHttp(const wchar_t* lpszUrl) {
  constexpr int kLength = static_cast<int>(std::size(L"http://")) - 1;
  return lpszUrl && std::wcslen(lpszUrl) >= kLength &&
         ::CompareStringOrdinal(lpszUrl, kLength, L"http://", kLength, TRUE) == CSTR_EQUAL;
}

}  // namespace

CStringEx StripSessionTicket(CStringEx strUrl) {
  strUrl.Replace(L"session_ticket=", L"SK=");
  const int start = strUrl.Find(L"&SK=");
  if (start < 0) return strUrl;
  const int end = strUrl.Find(L'&', start + 1);
  const CStringEx strPiece = end < 0 ? strUrl.Mid(start) : strUrl.Mid(start, end - start);
  strUrl.Replace(strPiece, L"");
  return strUrl;
}

CStringEx AddBearerHeader(CStringEx strHeaders, const wchar_t* lpszUrl, const wchar_t* lpszAccessToken) {
  if (IsExemptPage(lpszUrl) || IsPlainHttp(lpszUrl)) return strHeaders;
  if (strHeaders.Find(kBearerHeader) >= 0) return strHeaders;
  strHeaders.TrimRight(kLineBreak);
  if (strHeaders.GetLength() > 0) strHeaders += kLineBreak;
  CStringEx strBearer;
  strBearer.Format(L"Authorization: Bearer %s\r\n", lpszAccessToken ? lpszAccessToken : L"");
  strHeaders += strBearer;
  if (strHeaders.Find(L"Content-Type:") < 0) strHeaders += kFormContentType;
  if (strHeaders.Find(L"Content-Language:") < 0) strHeaders += kContentLanguage;
  return strHeaders;
}

bool IsBearerTokenNeeded(const wchar_t* lpszUrl, const wchar_t* lpszBody) {
  if (IsExemptPage(lpszUrl)) return false;
  for (const wchar_t* lpszType : kAnonymousBodies) {
    if (Contains(lpszBody, lpszType)) return false;
  }
  return true;
}
