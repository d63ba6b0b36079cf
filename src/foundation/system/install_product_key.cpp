#include <kxsso/settings.h>

#include <vector>

#include "foundation/system/install_info.h"
#include "foundation/system/reg_key.h"
#include "foundation/system/registry.h"

namespace {

constexpr wchar_t kUpgradeCodesKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\";
constexpr wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr int kPackedGuidLength = 32;

// The installer's packed form reverses the characters of the first three groups and swaps the two
// characters of each of the remaining eight bytes.
struct PackedRun {
  int nStart;
  int nLength;
  bool bReverse;  // else: swap pairs
};
constexpr PackedRun kPackedRuns[] = {
    {0, 8, true}, {8, 4, true}, {12, 4, true}, {16, 4, false}, {20, 12, false}};

}  // namespace

BOOL KXCommonClass::PackedGuidToGuid(const CStringEx& strPacked, CStringEx& strGuid) {
  if (strPacked.GetLength() != kPackedGuidLength) return FALSE;
  const std::wstring packed(strPacked.GetString());
  std::wstring guid = L"{";
  for (const PackedRun& run : kPackedRuns) {
    std::wstring part = packed.substr(static_cast<size_t>(run.nStart), static_cast<size_t>(run.nLength));
    if (run.bReverse) {
      part.assign(part.rbegin(), part.rend());
    } else {
      for (size_t i = 0; i + 1 < part.size(); i += 2) std::swap(part[i], part[i + 1]);
    }
    if (guid.size() > 1) guid += L'-';
    guid += part;
  }
  guid += L'}';
  strGuid = guid.c_str();
  return TRUE;
}

CStringEx KXCommonClass::GetInstallProductKey() {
  const std::wstring strCodesKey = std::wstring(kUpgradeCodesKey) + kx::settings::kInstallerUpgradeCode;
  std::vector<CStringEx> vecProducts;
  EnumRegValues(HKEY_LOCAL_MACHINE, strCodesKey.c_str(), vecProducts, KEY_WOW64_64KEY);
  for (const CStringEx& strPacked : vecProducts) {
    CStringEx strGuid;
    if (!PackedGuidToGuid(strPacked, strGuid)) continue;
    CStringEx strKey(kUninstallKey);
    strKey += strGuid;
    if (kx::system::OpenRegKey(HKEY_LOCAL_MACHINE, strKey.GetString(), KEY_READ | KEY_WOW64_32KEY))
      return strKey;
  }
  return {};
}
