#include <array>

#include "foundation/system/install_info.h"
#include "foundation/system/registry.h"

namespace {

constexpr DWORD kEnglishCanada = 0x1009;
constexpr wchar_t kEnglishCode[] = L"EN";
constexpr wchar_t kDefaultLocale[] = L"en_US";

struct InstalledLanguage {
  DWORD dwLanguage;
  const wchar_t* lpszCode;
};
// The installer's language identifiers and the product's codes for them.
constexpr std::array<InstalledLanguage, 21> kInstalledLanguages = {{
    {0x0409, L"EN"}, {0x0404, L"B5"}, {0x0406, L"DA"}, {0x0407, L"DE"}, {0x040A, L"SP"}, {0x040C, L"FR"},
    {0x0804, L"GB"}, {0x0410, L"IT"}, {0x0411, L"JP"}, {0x0412, L"KO"}, {0x0413, L"NL"}, {0x0416, L"PT"},
    {0x0419, L"RU"}, {0x080A, L"ES"}, {0x041D, L"SV"}, {0x041F, L"TR"}, {0x0405, L"CS"}, {0x040E, L"HU"},
    {0x0415, L"PL"}, {0x0418, L"RO"}, {0x1009, L"EN"},
}};

struct ProductLocale {
  const wchar_t* lpszCode;
  const wchar_t* lpszLocale;
};
constexpr std::array<ProductLocale, 16> kProductLocales = {{
    {L"EN", L"en_US"},
    {L"B5", L"zh_TW"},
    {L"DA", L"da_DK"},
    {L"DE", L"de_DE"},
    {L"ES", L"es_MX"},
    {L"FR", L"fr_FR"},
    {L"GB", L"zh_CN"},
    {L"IT", L"it_IT"},
    {L"JP", L"ja_JP"},
    {L"KO", L"ko_KR"},
    {L"NL", L"nl_NL"},
    {L"PT", L"pt_PT"},
    {L"RU", L"ru_RU"},
    {L"SV", L"sv_SE"},
    {L"SP", L"es_ES"},
    {L"TR", L"tr_TR"},
}};

}  // namespace

CStringEx KXCommonClass::GetProductLanguage() {
  CStringEx strCode = GetPolicyLanguage();
  if (strCode.GetLength() == 0) strCode = GetInstalledLanguage(nullptr);
  strCode.MakeUpper();
  strCode.TrimLeft(L' ');
  strCode.TrimRight(L' ');
  return strCode;
}

CStringEx KXCommonClass::GetInstalledLanguage(BOOL* pbIsCanadianEnglish) {
  DWORD dwLanguage = 0;
  CStringEx strKey = GetInstallProductKey();
  if (strKey.GetLength() > 0) {
    GetRegDWORD(HKEY_LOCAL_MACHINE, strKey.GetString(), L"Language", &dwLanguage, KEY_WOW64_32KEY);
  }
  if (pbIsCanadianEnglish) *pbIsCanadianEnglish = dwLanguage == kEnglishCanada;
  for (const InstalledLanguage& language : kInstalledLanguages) {
    if (language.dwLanguage == dwLanguage) return CStringEx(language.lpszCode);
  }
  return CStringEx(kEnglishCode);
}

CStringEx KXCommonClass::GetProductLocale() {
  CStringEx strCode = GetProductLanguage();
  for (const ProductLocale& locale : kProductLocales) {
    if (strCode == locale.lpszCode) return CStringEx(locale.lpszLocale);
  }
  return CStringEx(kDefaultLocale);
}
