// Reading token replies, OAuth error texts, the site's OAuth flag and expired-token answers, with
// the system XML parser of the test prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_response_check.h"
#include "oauth_test_support.h"
#include "support/fixtures.h"

namespace {

TEST(OAuthApiResponseCheckTest, TokenReplyFillsTheResultAndItsTimes) {
  const int64_t before = kx::test::UnixNow();
  const OAuthApiResult result = COAuthApiResponseCheck::ParseResponse(
      L"{\"Access_Token\":\"at-1\",\"REFRESH_TOKEN\":\"rt-1\",\"expires_in\":3600,\"scope\":7,"
      L"\"user_name\":\"ann\",\"token_type\":\"bearer\",\"message\":\"ok\"}");
  const int64_t after = kx::test::UnixNow();
  EXPECT_EQ(result.m_strError, "");
  EXPECT_EQ(result.m_strMessage, "ok");
  EXPECT_EQ(result.m_Info.m_strAccessToken, "at-1");
  EXPECT_EQ(result.m_Info.m_strRefreshToken, "rt-1");
  EXPECT_EQ(result.m_Info.m_strScope, "7");
  EXPECT_EQ(result.m_Info.m_strUserName, "ann");
  EXPECT_EQ(result.m_Info.m_iTimeToLive, 3600);
  EXPECT_GE(result.m_Info.m_lSaveTimestamp, before);
  EXPECT_LE(result.m_Info.m_lSaveTimestamp, after);
  EXPECT_EQ(result.m_Info.m_lExpireTimestamp, result.m_Info.m_lSaveTimestamp + 3600);
}

TEST(OAuthApiResponseCheckTest, ErrorReplyAndOddMemberTypes) {
  const OAuthApiResult result = COAuthApiResponseCheck::ParseResponse(
      L"{\"error\":\"invalid_refresh_token\",\"message\":\"Refresh token is "
      L"invalid\",\"expires_in\":\"3600\","
      L"\"access_token\":[\"x\"]}");
  EXPECT_EQ(result.m_strError, "invalid_refresh_token");
  EXPECT_EQ(result.m_strMessage, "Refresh token is invalid");
  EXPECT_EQ(result.m_Info.m_strAccessToken, "");
  EXPECT_EQ(result.m_Info.m_iTimeToLive, 0);  // a text is no lifetime
}

TEST(OAuthApiResponseCheckTest, ReplyThatIsNoJsonObjectGivesAnEmptyResultAndIsTracedByLengthOnly) {
  const std::wstring replies[] = {
      L"",
      L"<html>access_token=secret-token-1</html>",
      L"[\"secret-token-1\"]",
      L"\"secret-token-1\"",
      L"{\"access_token\":\"secret-token-1\"",
      std::wstring(20000, L'[') + L"\"secret-token-1\"" + std::wstring(20000, L']'),
  };
  for (const std::wstring& reply : replies) {
    SCOPED_TRACE(testing::Message() << "reply of " << reply.size() << " characters");
    const kx::test::CTraceFile trace;
    const OAuthApiResult result = COAuthApiResponseCheck::ParseResponse(reply.c_str());
    EXPECT_EQ(result.m_strError, "");
    EXPECT_EQ(result.m_Info.m_strAccessToken, "");
    EXPECT_EQ(result.m_Info.m_lSaveTimestamp, 0);
    EXPECT_TRUE(
        trace.Contains("json parse failed!!,lpszResponse.length()=" + std::to_string(reply.size()) + ","));
    EXPECT_FALSE(trace.Contains("secret-token-1"));
  }
  EXPECT_EQ(COAuthApiResponseCheck::ParseResponse(nullptr).m_Info.m_strAccessToken, "");
}

TEST(OAuthApiResponseCheckTest, ErrorTextsMapToTheirCodesInAnyLetterCase) {
  const std::pair<const char*, int> cases[] = {
      {"unsupported_grant_type", -42},
      {"missing_grant_type", -42},
      {"invalid_username_or_password", -33},
      {"Invalid_Email_Or_Password", -33},
      {"invalid_site_url", -11},
      {"INVALID_CLIENT_ID", -41},
      {"missing_client_id", -41},
      {"account_locked", -35},
      {"account_deactivated", -20},
      {"password_force_change", -37},
      {"password_expired", -37},
      {"password_reset", -36},
      {"invalid_session_ticket", -43},
      {"invalid_refresh_token", E_FAIL},
      {"", E_FAIL},
      {"account_locked ", E_FAIL},
      {"account_lock", E_FAIL},
  };
  for (const auto& [text, code] : cases) {
    EXPECT_EQ(COAuthApiResponseCheck::ErrorCode2HResult(text), code) << text;
    OAuthApiResult result;
    result.m_strError = text;
    const bool passwordInvalid = code == -33 || code == -35 || code == -36 || code == -37;
    EXPECT_EQ(COAuthApiResponseCheck::IsPasswordInvalid(result), passwordInvalid) << text;
  }
}

TEST(OAuthApiResponseCheckTest, SiteSupportsOAuthOnlyWhenItsConfigurationSaysSo) {
  const std::pair<const wchar_t*, BOOL> cases[] = {
      {L"<Root><Config><IsSupportDesktopOAuth>true</IsSupportDesktopOAuth></Config></Root>", TRUE},
      {L"<Root><Config><IsSupportDesktopOAuth>TRUE</IsSupportDesktopOAuth></Config></Root>", TRUE},
      {L"<Root><Config><IsSupportDesktopOAuth>1</IsSupportDesktopOAuth></Config></Root>", TRUE},
      {L"<Root><Config><IsSupportDesktopOAuth>false</IsSupportDesktopOAuth></Config></Root>", FALSE},
      {L"<Root><Config><IsSupportDesktopOAuth>yes</IsSupportDesktopOAuth></Config></Root>", FALSE},
      {L"<Root><Config><Other>true</Other></Config></Root>", FALSE},
      {L"<Config><IsSupportDesktopOAuth>true</IsSupportDesktopOAuth></Config>", FALSE},
      {L"not xml", FALSE},
      {L"", FALSE},
      {nullptr, FALSE},
  };
  for (const auto& [reply, supported] : cases) {
    EXPECT_EQ(COAuthApiResponseCheck::IsSiteSupportOAuth(reply), supported) << (reply ? reply : L"(null)");
  }
}

TEST(OAuthResponseCheckTest, ExpiredOrRejectedTokenAnswersAreRecognised) {
  const wchar_t kEnvelope[] =
      L"<serv:message xmlns:serv=\"http://www.tavro.example/schemas/service\">"
      L"<serv:header><serv:response><serv:result>FAILURE</serv:result>"
      L"<serv:exceptionID>%s</serv:exceptionID></serv:response></serv:header></serv:message>";
  auto envelope = [&](const wchar_t* id) {
    wchar_t text[512];
    ::_snwprintf(text, 512, kEnvelope, id);
    return std::wstring(text);
  };
  const std::pair<std::wstring, bool> cases[] = {
      {envelope(L"050007"), true},
      {envelope(L"050008"), false},
      {L"<Result><Status>FAIL</Status><Reason>BadAccessToken</Reason></Result>", true},
      {L"<Result><Status>FAIL</Status><Reason>accesstokenexpired</Reason></Result>", true},
      {L"<Result><Status>FAIL</Status><Reason>WrongPassword</Reason></Result>", false},
      {L"<Result><Status>FAIL</Status><Inner><Reason>BadAccessToken</Reason></Inner></Result>", false},
      {L"{\"code\":401000,\"message\":\"token expired\"}", true},
      {L"{\"code\": 401000}", false},
      {L"{\"errorCode\":\"000100\"}", true},
      {L"{\"errorCode\":\"000101\"}", false},
      {L"<Result><Status>SUCCESS</Status></Result>", false},
      {L"", false},
  };
  for (const auto& [reply, expired] : cases) {
    EXPECT_EQ(COAuthResponseCheck::IsAccessTokenExpire(reply.c_str()), expired) << reply;
  }
  EXPECT_FALSE(COAuthResponseCheck::IsAccessTokenExpire(nullptr));
}

}  // namespace
