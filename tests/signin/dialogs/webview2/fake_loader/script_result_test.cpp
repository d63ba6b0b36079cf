#include "signin/dialogs/webview2/script_result.h"

#include <gtest/gtest.h>

#include "signin/dialogs/webview2/field_script.h"

namespace {

using kx::signin::ParseScriptResult;

TEST(FieldScript, CollectsEachFieldOrAnEmptyText) {
  const std::wstring& script = kx::signin::FieldScript();
  EXPECT_EQ(script.rfind(L"({\"ticket\":(document.getElementsByName(\"ticket\").length>0)?"
                         L"(document.getElementsByName(\"ticket\")[0].value):\"\",",
                         0),
            0u);
  EXPECT_EQ(script.substr(script.size() - 4), L"\"\"})") << "the last piece's comma is dropped";
  size_t pieces = 0;
  for (size_t at = script.find(L":(document."); at != std::wstring::npos;
       at = script.find(L":(document.", at + 1)) {
    ++pieces;
  }
  EXPECT_EQ(pieces, 22u);
  for (const wchar_t* name : {L"\"sitefullurl\"", L"\"errorcode\"", L"\"wresult\"", L"\"scope\""}) {
    EXPECT_NE(script.find(name), std::wstring::npos) << name;
  }
  EXPECT_EQ(script.find(L"SAMLResponse"), std::wstring::npos);
}

TEST(ScriptResult, ReadsTheErrorCodeAsANumberPrefix) {
  const struct {
    const char* text;
    LONG expected;
  } cases[] = {{"401x", 401}, {"abc", 0}, {"  -12", -12}, {"+7", 7}, {"", 0}, {"99999999999", 0}};
  for (const auto& c : cases) {
    std::map<std::string, std::string> fields;
    LONG code = 55;
    const std::wstring json = L"{\"errorcode\":\"" + std::wstring(c.text, c.text + strlen(c.text)) + L"\"}";
    ASSERT_TRUE(ParseScriptResult(json.c_str(), fields, code)) << c.text;
    EXPECT_EQ(code, c.expected) << c.text;
    EXPECT_EQ(fields["errorcode"], c.text);
  }
}

TEST(ScriptResult, KeepsOnlyStringMembersOfAnObject) {
  std::map<std::string, std::string> fields{{"stale", "x"}};
  LONG code = 9;
  ASSERT_TRUE(ParseScriptResult(
      L"/* page */ {\"result\":\"1\",\"n\":5,\"o\":{},\"ticket\":\"\\u00e9t\\u00e9\"}", fields, code));
  EXPECT_EQ(fields, (std::map<std::string, std::string>{{"result", "1"}, {"ticket", "\xC3\xA9t\xC3\xA9"}}));
  EXPECT_EQ(code, 9) << "no errorcode member leaves the code alone";
}

TEST(ScriptResult, RefusesWhatIsNoObject) {
  for (const wchar_t* json : {L"", L"null", L"NULL", L"{\"a\":", L"[\"a\",\"b\"]", L"\"text\"", L"12"}) {
    std::map<std::string, std::string> fields{{"kept", "1"}};
    LONG code = 3;
    EXPECT_FALSE(ParseScriptResult(json, fields, code)) << json;
    EXPECT_EQ(fields.size(), 1u) << json;
    EXPECT_EQ(code, 3);
  }
  std::map<std::string, std::string> fields;
  LONG code = 0;
  EXPECT_FALSE(ParseScriptResult(nullptr, fields, code));
}

}  // namespace
