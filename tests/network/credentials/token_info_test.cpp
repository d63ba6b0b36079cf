#include "network/credentials/token_info.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TokenInfo FilledRecord() {
  TokenInfo info;
  info.m_strAccessToken = "acc\xC3\xA9ss";  // the writer escapes what is not ASCII
  info.m_strRefreshToken = "refresh";
  info.m_strUserName = "ada@example.com";
  info.m_strScope = "meeting:read \"all\"";
  info.m_strEmail = "ada@mail.example";
  info.m_strDisplayName = "Ada";
  info.m_lSaveTimestamp = 1700000000;
  info.m_lExpireTimestamp = 1700003600;
  info.m_iTimeToLive = 3600;
  return info;
}

TEST(TokenInfoToJson, DefaultRecordWritesEveryMemberInKeyOrder) {
  EXPECT_EQ(TokenInfoToJson(TokenInfo{}),
            "{\n"
            "   \"access_token\" : \"\",\n"
            "   \"expires_in\" : 0,\n"
            "   \"refresh_token\" : \"\",\n"
            "   \"scope\" : \"\",\n"
            "   \"user_name\" : \"\"\n"
            "}\n");
}

TEST(TokenInfoToJson, WritesTheTicketFormOnly) {
  const TokenInfo info = FilledRecord();
  EXPECT_EQ(TokenInfoToJson(info),
            "{\n"
            "   \"access_token\" : \"acc\\u00e9ss\",\n"
            "   \"expires_in\" : 3600,\n"
            "   \"refresh_token\" : \"refresh\",\n"
            "   \"scope\" : \"meeting:read \\\"all\\\"\",\n"
            "   \"user_name\" : \"ada@example.com\"\n"
            "}\n");
  TokenInfo withoutContact = info;
  withoutContact.m_strEmail.clear();
  withoutContact.m_strDisplayName.clear();
  withoutContact.m_lSaveTimestamp = 0;
  EXPECT_EQ(TokenInfoToJson(withoutContact), TokenInfoToJson(info));
}

TEST(TokenInfo, CopyKeepsTheSourceAndMoveEmptiesItsTexts) {
  const TokenInfo original = FilledRecord();
  TokenInfo copy = original;
  EXPECT_EQ(TokenInfoToJson(copy), TokenInfoToJson(original));
  EXPECT_EQ(copy.m_strEmail, original.m_strEmail);
  EXPECT_EQ(copy.m_lExpireTimestamp, original.m_lExpireTimestamp);

  TokenInfo moved(std::move(copy));
  EXPECT_EQ(moved.m_strDisplayName, "Ada");
  for (const std::string* text : {&copy.m_strAccessToken, &copy.m_strRefreshToken, &copy.m_strUserName,
                                  &copy.m_strScope, &copy.m_strEmail, &copy.m_strDisplayName}) {
    EXPECT_TRUE(text->empty());
  }
  EXPECT_EQ(copy.m_iTimeToLive, 3600);
  EXPECT_EQ(copy.m_lSaveTimestamp, 1700000000);

  TokenInfo target;
  target = std::move(moved);
  EXPECT_EQ(target.m_strAccessToken, original.m_strAccessToken);
  EXPECT_TRUE(moved.m_strAccessToken.empty());
  moved = original;  // a moved-from record can be assigned again
  EXPECT_EQ(TokenInfoToJson(moved), TokenInfoToJson(original));
}

}  // namespace
