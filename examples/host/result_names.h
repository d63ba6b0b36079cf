// Readable names of the module's result codes and site types.
#pragma once

#include <windows.h>

#include <string>

namespace kxhost {

// "1 (success)"
std::wstring ResultText(DWORD result);
// For OnCheckSiteType: "0 (reply read)"
std::wstring SiteTypeResultText(DWORD result);
// "2 (single-sign-on site)"
std::wstring SiteTypeText(int siteType);

}  // namespace kxhost
