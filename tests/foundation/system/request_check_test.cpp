#include "foundation/system/request_check.h"

#include <gtest/gtest.h>

#include "foundation/text/string_ex.h"
#include "support/fixtures.h"

namespace {

constexpr char kPassword[] = "CCommItem::IsWrongRequest: This Request have param PWPW!";
constexpr char kEmptyTicket[] = "CCommItem::IsWrongRequest: This Request SK is NULL!";
constexpr char kEmptyXmlTicket[] = "CCommItem::IsWrongRequest: This XML Request SK is NULL!";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(RequestCheck, SuspiciousRequestsAreWarnedAboutOnce) {
  struct Row {
    const wchar_t* url;
    const wchar_t* body;
    BOOL xml;
    int passwords, tickets, xmlTickets;
  };
  const Row rows[] = {
      {L"https://h/w.php", L"AT=LI&PWPW=secret&SK=", FALSE, 1, 1, 0},
      {L"https://h/w.php", L"AT=LI&SK=abc", FALSE, 0, 0, 0},
      {L"https://h/w.php", L"SK=&&AT=x", FALSE, 0, 1, 0},
      {L"https://h/w.php", L"PWPW=&x=1", FALSE, 1, 0, 0},
      {L"https://h/user.php", L"PWPW=secret&SK=", FALSE, 0, 0, 0},
      {L"https://h/op/ipphone.php", L"SK=", FALSE, 0, 0, 0},
      {L"https://h/x", L"<a><sessionTicket></sessionTicket></a>", TRUE, 0, 0, 1},
      {L"https://h/x", L"<a><sessionTicket/></a>", TRUE, 0, 0, 1},
      {L"https://h/x", L"<a><sessionTicket>AAAA</a>", TRUE, 0, 0, 1},
      {L"https://h/x", L"<a><sessionTicket>AAAA</sessionTicket></a>", TRUE, 0, 0, 0},
      {L"https://h/x", L"<a><PWPW>1</PWPW>SK=</a>", TRUE, 0, 0, 0},
      {nullptr, L"SK=", FALSE, 0, 0, 0},
      {L"https://h/w.php", nullptr, FALSE, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << (row.body ? CStringEx(row.body).GetString() : L"(null)"));
    kx::test::CTraceFile trace;
    CCommItem::IsWrongRequest(row.url, row.body, row.xml);
    const std::string text = trace.Text();
    EXPECT_EQ(Count(text, kPassword), static_cast<size_t>(row.passwords));
    EXPECT_EQ(Count(text, kEmptyTicket), static_cast<size_t>(row.tickets));
    EXPECT_EQ(Count(text, kEmptyXmlTicket), static_cast<size_t>(row.xmlTickets));
    EXPECT_EQ(text.find("secret"), std::string::npos) << "no value is traced";
    for (const std::string& record : trace.Records()) EXPECT_EQ(record.substr(0, 2), "4|");
  }
}

}  // namespace
