#include "foundation/system/ui_language.h"

#include <array>

namespace {

constexpr LANGID kEnglishUS = 0x0409;
constexpr LANGID kEnglishCanada = 0x1009;
constexpr wchar_t kEnglishCode[] = L"EN";

constexpr std::array<KXLanguageCode, 20> kLanguageCodes = {{
    {L"EN", 0x0409}, {L"B5", 0x0404}, {L"DA", 0x0406}, {L"DE", 0x0407}, {L"ES", 0x080A},
    {L"FR", 0x040C}, {L"GB", 0x0804}, {L"IT", 0x0410}, {L"JP", 0x0411}, {L"KO", 0x0412},
    {L"NL", 0x0413}, {L"PT", 0x0416}, {L"RU", 0x0419}, {L"SP", 0x0C0A}, {L"SV", 0x041D},
    {L"TR", 0x041F}, {L"CS", 0x0405}, {L"HU", 0x040E}, {L"PL", 0x0415}, {L"RO", 0x0418},
}};

const std::map<WORD, std::wstring>& IdToCodeMap() noexcept {
  static const std::map<WORD, std::wstring> map = [] {
    std::map<WORD, std::wstring> built;
    for (const KXLanguageCode& language : kLanguageCodes)
      built.emplace(language.m_wLangId, language.m_pszCode);
    built.emplace(kEnglishCanada, kEnglishCode);
    return built;
  }();
  return map;
}

}  // namespace

const std::map<WORD, std::wstring>& g_mapLangIdToCode = IdToCodeMap();

std::span<const KXLanguageCode> SupportedLanguageCodes() { return kLanguageCodes; }

LANGID LangCodeToLangId(CStringEx strCode) {
  for (const KXLanguageCode& language : kLanguageCodes) {
    if (strCode.CompareNoCase(language.m_pszCode) == 0) return language.m_wLangId;
  }
  return kEnglishUS;
}

std::wstring LangIdToLangCode(LANGID wLangId) {
  const auto& map = IdToCodeMap();
  auto found = map.find(wLangId);
  return found == map.end() ? std::wstring(kEnglishCode) : found->second;
}
