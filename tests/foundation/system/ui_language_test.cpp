#include "foundation/system/ui_language.h"

#include <gtest/gtest.h>

namespace {

TEST(UiLanguage, CodesMapToTheirIdentifiersIgnoringCase) {
  const std::pair<const wchar_t*, LANGID> rows[] = {
      {L"EN", 0x0409}, {L"de", 0x0407}, {L"Sv", 0x041D}, {L"ES", 0x080A}, {L"SP", 0x0C0A},  {L"B5", 0x0404},
      {L"gb", 0x0804}, {L"RO", 0x0418}, {L"ZZ", 0x0409}, {L"", 0x0409},   {L"DE ", 0x0409},
  };
  for (const auto& [code, id] : rows) {
    EXPECT_EQ(LangCodeToLangId(code), id) << CStringEx(code).GetString();
  }
}

TEST(UiLanguage, IdentifiersMapToCodesExactly) {
  const std::pair<LANGID, const wchar_t*> rows[] = {
      {0x0409, L"EN"}, {0x1009, L"EN"}, {0x0C04, L"EN"}, {0x0000, L"EN"}, {0x0804, L"GB"},
      {0x0C0A, L"SP"}, {0x080A, L"ES"}, {0x040A, L"EN"}, {0x041F, L"TR"},
  };
  for (const auto& [id, code] : rows) EXPECT_EQ(LangIdToLangCode(id), code) << std::hex << id;
}

TEST(UiLanguage, TheTablesHoldTwentyCodesAndTwentyOneIdentifiers) {
  auto codes = SupportedLanguageCodes();
  ASSERT_EQ(codes.size(), 20u);
  EXPECT_STREQ(codes.front().m_pszCode, L"EN");
  EXPECT_STREQ(codes.back().m_pszCode, L"RO");
  EXPECT_EQ(g_mapLangIdToCode.size(), 21u);
  for (const KXLanguageCode& language : codes) {
    EXPECT_EQ(LangCodeToLangId(language.m_pszCode), language.m_wLangId);
    EXPECT_EQ(LangIdToLangCode(language.m_wLangId), language.m_pszCode);
  }
}

}  // namespace
