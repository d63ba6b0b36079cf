#include "foundation/system/install_info.h"
#include "foundation/system/registry.h"
#include "foundation/system/ui_language.h"

namespace {
constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Policies\\BrelmTavro";
constexpr wchar_t kLanguageValue[] = L"FEATURE_TAVRO_MEETINGS_DESKTOP_LANGUAGE";
// The default view first, then the 32-bit and the 64-bit one.
constexpr REGSAM kPolicyViews[] = {0, KEY_WOW64_32KEY, KEY_WOW64_64KEY};
}  // namespace

BOOL KXCommonClass::GetPolicyValue(const wchar_t* lpszName, CStringEx& strValue) {
  for (REGSAM samView : kPolicyViews) {
    if (GetRegString(HKEY_LOCAL_MACHINE, kPolicyKey, lpszName, strValue, samView)) return TRUE;
  }
  strValue.Empty();
  return FALSE;
}

CStringEx KXCommonClass::GetPolicyLanguage() {
  CStringEx strCode;
  if (!GetPolicyValue(kLanguageValue, strCode)) return {};
  strCode.TrimLeft(L' ');
  strCode.TrimRight(L' ');
  for (const KXLanguageCode& language : SupportedLanguageCodes()) {
    if (strCode.CompareNoCase(language.m_pszCode) == 0) return strCode;
  }
  return {};
}
