// Labels of the signed-in site's type and of its audio conferences.
#include "foundation/system/registry.h"
#include "foundation/telemetry/telemetry_helper.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kUnknown[] = L"Unknown";

}  // namespace

std::wstring CKXTelemetryHelper::getSiteAuthType() {
  DWORD type = 0;
  if (!GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, L"SiteAuthType", &type)) return kUnknown;
  switch (type) {
    case 1:
      return L"ZJ";
    case 2:
      return L"SSO";
    case 3:
      return L"NonSSO";
    default:
      return kUnknown;
  }
}

std::wstring CKXTelemetryHelper::getAudioTypeName(int type) {
  switch (type) {
    case 0:
      return L"None";
    case 2:
      return L"Tavro";
    case 3:
      return L"Other";
    case 6:
      return L"VOIP";
    case 7:
    case 8:
    case 9:
      return L"PCN";
    case 11:
    case 12:
    case 13:
      return L"TSP";
    case 14:
      return L"HA";  // the hybrid audio service
    default:
      return kUnknown;
  }
}

std::wstring CKXTelemetryHelper::getServiceTypeName(int type, bool flag) {
  if (flag || type == 1) return L"MTG";
  switch (type) {
    case 6:
      return L"WBN";
    case 7:
      return L"TRN";
    case 9:
      return L"SUP";
    case 12:
      return L"EVT";
    default:
      return kUnknown;
  }
}
