#include "network/http/tracking_id.h"

#include <atomic>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/install_info.h"
#include "foundation/system/registry.h"
#include "foundation/time/time_api.h"

namespace {

constexpr wchar_t kTrackingMark[] = L"&trackingID=";
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kUserIdValue[] = L"UserID";
constexpr int kCounterModulus = 256;

std::atomic<int> g_nTrackingCounter{0};

}  // namespace

CStringEx NextTrackingCounter() {
  int current = g_nTrackingCounter.load();
  int next = 0;
  do {
    next = current + 1;
  } while (!g_nTrackingCounter.compare_exchange_weak(current, next % kCounterModulus));
  CStringEx text;
  text.Format(L"%d", next);
  return text;
}

CStringEx ExtractTrackingID(const wchar_t* text) {
  if (!text) return CStringEx();
  const wchar_t* start = CStringEx::StrStr(text, kTrackingMark);
  if (!start) return CStringEx();
  start += wcslen(kTrackingMark);
  const wchar_t* end = CStringEx::StrChr(start, L'&');
  const CStringEx rest(start);
  return end ? rest.Left(static_cast<int>(end - start)) : rest;
}

CStringEx MakeTrackingID(const wchar_t* url) {
  CStringEx strBuild;
  KXCommonClass::GetBuildNumber(strBuild);

  CStringEx strServer;
  CStringEx strSite;
  CEncodeApi::ParseSiteUrl(CStringEx(url), strServer, strSite);
  CStringEx strHost;
  CStringEx strFirstLabel;
  CEncodeApi::ParseSiteUrl(strServer, strHost, strFirstLabel);

  DWORD dwUserId = 0;
  if (!GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, kUserIdValue, &dwUserId)) dwUserId = 0;

  TIME_ZONE_INFORMATION zone{};
  ::GetTimeZoneInformation(&zone);
  CStringEx strZone;
  CTimeApi::WindowsZoneToIana(&zone, strZone);

  __int64 nNow = 0;
  CTimeApi::GetCurrentUnixTime(&nNow);
  CStringEx strNow;
  CTimeApi::Int64ToString(nNow, strNow);

  CStringEx strId(L"kx_");
  strId += strBuild;
  strId += L"_wplugin_";
  strId += strFirstLabel;
  strId += L"_";
  CStringEx strUser;
  strUser.Format(L"%d", static_cast<int>(dwUserId));
  strId += strUser;
  strId += strZone;
  strId += L"_";
  strId += strNow;
  strId += L"_";
  strId += NextTrackingCounter();
  return strId;
}

CStringEx GetTrackingIDHeader(const wchar_t* url, const wchar_t* text) {
  CStringEx strValue = ExtractTrackingID(text);
  if (strValue.GetLength() == 0) strValue = MakeTrackingID(url);
  CEncodeApi::UrlUnescape(strValue);
  CEncodeApi::UrlEscape(strValue);
  if (strValue.GetLength() == 0) return CStringEx();
  CStringEx strHeader;
  strHeader.Format(L"trackingID: %s\r\n", strValue.GetString());
  return strHeader;
}
