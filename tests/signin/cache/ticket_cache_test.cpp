// The cached ticket's validity window, read from the real registry, and the time stamps it uses.
#include <windows.h>

#include <gtest/gtest.h>
#include <oleauto.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/system/registry.h"
#include "kxsso/kxsso.h"
#include "network/credentials/sso_ticket_store.h"
#include "platform/com_init.h"
#include "signin/login/sso_login_common.h"
#include "signin/manager/sso_mgr.h"

namespace {

constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
constexpr wchar_t kSiteUrl[] = L"https://localhost:8443/acme";

// A login object without a dialog: only its ticket cache is used.
class CCacheOnlyLogin final : public CSSOLoginCommon {
 public:
  void DestroyCurrentWindow() override {}
  void BrowserNavigate(CStringEx) override {}
  HRESULT GetData(const wchar_t*, std::wstring&) override { return E_NOTIMPL; }
  void ShowSSOLoginWindow() override {}
  HRESULT GetTitle(std::wstring&) override { return E_NOTIMPL; }
};

__int64 Now() {
  __int64 now = 0;
  CSSOLoginCommon::GetCurrentTimeAsGMTTimeStamp(&now);
  return now;
}

std::wstring TicketXml(const std::optional<std::wstring>& timeToLive, const std::wstring& dns,
                       const std::wstring& site) {
  std::wstring xml = L"<SSO_KX><ticket>T-cached</ticket>";
  if (timeToLive) xml += L"<timetolive>" + *timeToLive + L"</timetolive>";
  return xml + L"<siteurl>" + site + L"</siteurl><dns>" + dns + L"</dns></SSO_KX>";
}

class TicketCache : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.Succeeded());
    DeleteRegTree(HKEY_CURRENT_USER, kLogonKey);
  }
  void TearDown() override { DeleteRegTree(HKEY_CURRENT_USER, kLogonKey); }

  // Stores the ticket as saved `age` seconds ago and asks whether it is valid for the site. The
  // check is repeated when the clock's second changed meanwhile, so the age is exact.
  BOOL ValidAtAge(const std::wstring& xml, __int64 age, bool bZJ = false) {
    EXPECT_TRUE(setSSOTicket(CStringEx(xml.c_str())));
    EXPECT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 1234));
    for (int attempt = 0; attempt < 5; ++attempt) {
      const __int64 before = Now();
      const std::wstring saveTime = std::to_wstring(before - age);
      EXPECT_TRUE(SetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", saveTime.c_str()));
      const BOOL valid = m_login.GetValidTicket(kSiteUrl, bZJ);
      if (Now() == before) return valid;
    }
    ADD_FAILURE() << "the clock's second changed on every try";
    return FALSE;
  }

  kx::platform::CComInit m_com;
  CCacheOnlyLogin m_login;
};

struct WindowCase {
  const char* name;
  std::optional<std::wstring> timeToLive;  // nullopt: the element is missing
  __int64 age;                             // seconds since the save
  bool valid;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class TicketValidityWindow : public TicketCache, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TicketValidityWindow, HoldsFromTheSaveToTheTimeToLiveLessItsMargin) {
  const WindowCase& c = GetParam();
  EXPECT_EQ(ValidAtAge(TicketXml(c.timeToLive, L"localhost:8443", L"acme"), c.age), c.valid ? TRUE : FALSE);
  if (!c.valid) {
    EXPECT_EQ(m_login.m_strTicketXML.GetLength(), 0) << "an invalid ticket is not kept";
    CStringEx stored;
    EXPECT_TRUE(getSSOTicket(stored)) << "the registry keeps it until the next capture";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TicketValidityWindow,
                         ::testing::Values(WindowCase{"Ttl3600AtTheSave", L"3600", 0, true},
                                           WindowCase{"Ttl3600AtItsLastSecond", L"3600", 3540, true},
                                           WindowCase{"Ttl3600OneSecondLater", L"3600", 3541, false},
                                           WindowCase{"Ttl50MarginFive", L"50", 45, true},
                                           WindowCase{"Ttl50Past", L"50", 46, false},
                                           WindowCase{"Ttl61MarginSixty", L"61", 1, true},
                                           WindowCase{"Ttl61Past", L"61", 2, false},
                                           WindowCase{"Ttl60MarginSix", L"60", 54, true},
                                           WindowCase{"Ttl60Past", L"60", 55, false},
                                           WindowCase{"Ttl0InTheSecondOfSaving", L"0", 0, true},
                                           WindowCase{"Ttl0OneSecondLater", L"0", 1, false},
                                           WindowCase{"NoTtlInTheSecondOfSaving", std::nullopt, 0, true},
                                           WindowCase{"NoTtlOneSecondLater", std::nullopt, 1, false},
                                           WindowCase{"NegativeTtlNeverValid", L"-30", 0, false},
                                           WindowCase{"ClockSetBackAnHour", L"3600", -3600, false},
                                           WindowCase{"LeadingDigitsOnly", L"120s", 60, true},
                                           WindowCase{"LeadingDigitsOnlyPast", L"120s", 61, false}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TicketCache, BelongsOnlyToItsOwnHostAndSiteInTheirExactLetterCase) {
  struct Case {
    const wchar_t* dns;
    const wchar_t* site;
    bool valid;
  };
  for (const Case& c : {Case{L"localhost:8443", L"acme", true}, Case{L"LOCALHOST:8443", L"acme", false},
                        Case{L"localhost:8443", L"Acme", false}, Case{L"localhost:8444", L"acme", false},
                        Case{L"localhost:8443", L"acme2", false}}) {
    SCOPED_TRACE(testing::Message() << c.dns << L"/" << c.site);
    EXPECT_EQ(ValidAtAge(TicketXml(L"3600", c.dns, c.site), 10), c.valid ? TRUE : FALSE);
  }
}

TEST_F(TicketCache, AMissingSaveTimeCountsAsExpired) {
  ASSERT_TRUE(setSSOTicket(CStringEx(TicketXml(L"3600", L"localhost:8443", L"acme").c_str())));
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 1));
  EXPECT_FALSE(m_login.GetValidTicket(kSiteUrl, false));
}

TEST_F(TicketCache, AValidTicketIsReportedUnderTheTypeOfItsLogin) {
  CKXSSOMgr mgr;
  m_login.m_pOwner = &mgr;
  struct CCheckSink final : ISSOCheckSink {
    void OnCheckSiteType(DWORD, int) override {}
    void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR, LPCWSTR, LPCWSTR) override {
      results.push_back(dwResult);
      tickets.emplace_back(ticket);
    }
    std::vector<DWORD> results;
    std::vector<std::wstring> tickets;
  } check;
  mgr.m_pCheckSink = &check;
  // Far from the window's edges, so one call is enough (each valid call reports).
  ASSERT_TRUE(setSSOTicket(CStringEx(TicketXml(L"3600", L"localhost:8443", L"acme").c_str())));
  ASSERT_TRUE(SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 1));
  ASSERT_TRUE(SetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", std::to_wstring(Now() - 5).c_str()));
  EXPECT_TRUE(m_login.GetValidTicket(kSiteUrl, true));
  EXPECT_EQ(check.results, std::vector<DWORD>{KXSSO_RESULT_SUCCESS});
  EXPECT_EQ(check.tickets, std::vector<std::wstring>{L"T-cached"});
  mgr.m_pCheckSink = nullptr;
}

// ---- Time stamps ----

SYSTEMTIME Utc(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0) {
  SYSTEMTIME t{};
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = second;
  t.wMilliseconds = ms;
  return t;
}

TEST(TicketTimeStamps, SystemTimesBecomeSecondsSince1970RoundedTowardZero) {
  struct Case {
    SYSTEMTIME time;
    __int64 expected;
  };
  const Case cases[] = {
      {Utc(1970, 1, 1, 0, 0, 0), 0},
      {Utc(1970, 1, 1, 0, 0, 0, 999), 0},
      {Utc(2001, 9, 9, 1, 46, 40), 1000000000},
      {Utc(2038, 1, 19, 3, 14, 8), 2147483648LL},  // past the 32-bit range
      {Utc(1969, 12, 31, 23, 59, 59), -1},
      {Utc(1969, 12, 31, 23, 59, 59, 500), 0},  // -0.5 s rounds toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    __int64 out = 12345;
    CSSOLoginCommon::SysTimeToTimeStamp(&c.time, &out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(TicketTimeStamps, VariantTimesGoThroughTheSystemTime) {
  struct Case {
    double variantTime;
    __int64 expected;
  };
  for (const Case& c :
       {Case{25569.0, 0}, Case{25569.5, 43200}, Case{36526.0, 946684800}, Case{25568.0, -86400}}) {
    SCOPED_TRACE(c.variantTime);
    __int64 out = 12345;
    CSSOLoginCommon::VariantTimeToTimeStamp(&c.variantTime, &out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(TicketTimeStamps, FileTimesAndSixtyFourBitValuesConvertBothWays) {
  struct Case {
    DWORD high;
    DWORD low;
    __int64 value;
  };
  const Case cases[] = {
      {0, 0, 0},
      {0, 0x80000000u, 0x80000000LL},  // the low part is not sign-extended
      {1, 2, 0x100000002LL},
      {0x01D9B3C4u, 0xFFFFFFFFu, 0x01D9B3C4FFFFFFFFLL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const FILETIME fileTime{c.low, c.high};
    __int64 value = -7;
    CSSOLoginCommon::FileTimeToInt64(&fileTime, &value);
    EXPECT_EQ(value, c.value);
    FILETIME back{1, 1};
    CSSOLoginCommon::Int64ToFileTime(&c.value, &back);
    EXPECT_EQ(back.dwHighDateTime, c.high);
    EXPECT_EQ(back.dwLowDateTime, c.low);
  }
  // A negative value: the high part is a signed division, which rounds toward zero.
  struct Negative {
    __int64 value;
    DWORD high;
    DWORD low;
  };
  for (const Negative& n :
       {Negative{-1, 0, 0xFFFFFFFFu}, Negative{-(1LL << 32) - 1, 0xFFFFFFFFu, 0xFFFFFFFFu},
        Negative{-(1LL << 32), 0xFFFFFFFFu, 0}}) {
    SCOPED_TRACE(n.value);
    FILETIME out{};
    CSSOLoginCommon::Int64ToFileTime(&n.value, &out);
    EXPECT_EQ(out.dwHighDateTime, n.high);
    EXPECT_EQ(out.dwLowDateTime, n.low);
  }
}

TEST(TicketTimeStamps, TheCurrentTimeMatchesTheSystemClockInWholeSeconds) {
  FILETIME before{};
  ::GetSystemTimeAsFileTime(&before);
  const __int64 now = Now();
  FILETIME after{};
  ::GetSystemTimeAsFileTime(&after);
  __int64 low = 0;
  __int64 high = 0;
  CSSOLoginCommon::FileTimeToInt64(&before, &low);
  CSSOLoginCommon::FileTimeToInt64(&after, &high);
  constexpr __int64 k1970 = 116444736000000000LL;
  constexpr __int64 kPerSecond = 10000000LL;
  EXPECT_GE(now, (low - k1970) / kPerSecond);
  EXPECT_LE(now, (high - k1970) / kPerSecond + 1);
}

TEST(TicketTimeStamps, NullPointersChangeNothing) {
  const SYSTEMTIME time = Utc(2001, 9, 9, 1, 46, 40);
  const double variantTime = 36526.0;
  const FILETIME fileTime{2, 1};
  const __int64 value = 0x100000002LL;
  __int64 out = 42;
  FILETIME fileOut{7, 7};
  CSSOLoginCommon::SysTimeToTimeStamp(nullptr, &out);
  CSSOLoginCommon::VariantTimeToTimeStamp(nullptr, &out);
  CSSOLoginCommon::FileTimeToInt64(nullptr, &out);
  CSSOLoginCommon::Int64ToFileTime(nullptr, &fileOut);
  EXPECT_EQ(out, 42);
  EXPECT_EQ(fileOut.dwHighDateTime, 7u);
  EXPECT_EQ(fileOut.dwLowDateTime, 7u);
  // A NULL result pointer is refused without a crash.
  CSSOLoginCommon::SysTimeToTimeStamp(&time, nullptr);
  CSSOLoginCommon::VariantTimeToTimeStamp(&variantTime, nullptr);
  CSSOLoginCommon::FileTimeToInt64(&fileTime, nullptr);
  CSSOLoginCommon::Int64ToFileTime(&value, nullptr);
  CSSOLoginCommon::GetCurrentTimeAsGMTTimeStamp(nullptr);
}

}  // namespace
