// The meeting summary (type 20) against the test site as it answers: two queries in one envelope
// get two lists, which the request object folds into one before the client reads the meetings.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "xml_catalog_fixture.h"

namespace kx::test {
namespace {

constexpr ULONGLONG kMinute = 60ULL * 1000 * 1000 * 10;  // in FILETIME units

// The present moment in UTC, which the site's meeting times are in, moved by that many minutes.
SYSTEMTIME UtcIn(int minutes) {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER value{};
  value.LowPart = now.dwLowDateTime;
  value.HighPart = now.dwHighDateTime;
  value.QuadPart += static_cast<ULONGLONG>(static_cast<LONGLONG>(minutes)) * kMinute;
  const FILETIME moved{value.LowPart, value.HighPart};
  SYSTEMTIME time{};
  ::FileTimeToSystemTime(&moved, &time);
  return time;
}

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

class MeetingSummaryTest : public XmlCatalogTest {
 protected:
  void SetUp() override {
    XmlCatalogTest::SetUp();
    Json::Value issued;
    ASSERT_EQ(SiteControl(L"POST", L"/_kx/sites/acme/tickets", R"({"user": "alice"})", &issued), 201u);
    m_client.m_strSessionTicket = Wide(issued["ticket"].asString());
  }
  std::vector<std::wstring> Keys() const {
    std::vector<std::wstring> keys;
    for (const auto& meeting : m_client.m_arrMeets) keys.push_back(meeting->m_strSessionKey);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

// The site's meetings (alice hosts 1000001, in progress, and 1000003 tomorrow; she is invited to
// 1000002 in two hours). The first query asks for those she hosts or is invited to, the second
// for those she hosts that are in progress; a list that finds none fails.
TEST_F(MeetingSummaryTest, TwoListRepliesAreFoldedIntoOneList) {
  struct Case {
    const char* name;
    int fromMinutes, toMinutes;  // 0 and 0: no dates
    int nState;                  // of the first query: 0 not started, 1 in progress, else both
    std::vector<std::wstring> keys;
  };
  const Case cases[] = {
      {"both succeed and share one meeting", 0, 0, 2, {L"1000001", L"1000002", L"1000003"}},
      {"the second finds none", 60, 180, 0, {L"1000002"}},
      {"the first finds none", -60, 1, 0, {L"1000001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = SiteRequests(L"/TVOService/XMLService").size();
    const SYSTEMTIME from = UtcIn(c.fromMinutes);
    const SYSTEMTIME to = UtcIn(c.toMinutes);
    const bool bDates = c.fromMinutes != 0 || c.toMinutes != 0;
    CXMLParam* record = Answer([&](CRvXMLCtrl& x, HWND h) {
      return x.LoadMeetsSummary(h, bDates ? &from : nullptr, bDates ? &to : nullptr, c.nState);
    });
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(HIWORD(m_wParam), 20);
    EXPECT_EQ(Result(), 1);
    EXPECT_EQ(record->m_nResult, 1u);
    EXPECT_EQ(Keys(), c.keys);
    // Two queries went out, and the site answers each with a list of its own.
    const Json::Value requests = SiteRequests(L"/TVOService/XMLService");
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(Occurrences(requests[static_cast<Json::ArrayIndex>(before)]["body"].asString(), "<bodyContent"),
              2u);
  }
}

}  // namespace
}  // namespace kx::test
