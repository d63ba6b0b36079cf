// Looking a meeting up while a reply's parser is still filling the list. The parser is held in the
// middle of a real list reply: when it drops an unlisted meeting it writes a line to the debugger
// output, and a vectored exception handler keeps it there until the test lets it go on.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

#include "platform/unique_resource.h"
#include "xml_catalog_fixture.h"

namespace kx::test {
namespace {

constexpr DWORD kPrintA = 0x40010006;  // DBG_PRINTEXCEPTION_C
constexpr DWORD kPrintW = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C
constexpr char kDropLine[] = "this is a unlist meeting";
constexpr wchar_t kDropLineW[] = L"this is a unlist meeting";
// Long enough for a lookup that does not wait for the parser to have ended.
constexpr DWORD kLookupGraceMs = 1000;

// Holds the first thread that writes the parser's drop line until Release.
class CParserHold {
 public:
  CParserHold()
      : m_hHeld(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        m_hGoOn(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    s_pHold = this;
    m_pHandler = ::AddVectoredExceptionHandler(1, OnException);
  }
  ~CParserHold() {
    Release();
    ::RemoveVectoredExceptionHandler(m_pHandler);
    s_pHold = nullptr;
  }
  CParserHold(const CParserHold&) = delete;
  CParserHold& operator=(const CParserHold&) = delete;

  HANDLE Held() const { return m_hHeld.Get(); }
  void Release() { ::SetEvent(m_hGoOn.Get()); }

 private:
  static LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    CParserHold* pHold = s_pHold;
    if (!pHold || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    bool bDropLine = false;
    if (record->ExceptionCode == kPrintA) {
      const auto* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
      bDropLine = text && std::strstr(text, kDropLine);
    } else if (record->ExceptionCode == kPrintW) {
      const auto* text = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]);
      bDropLine = text && std::wcsstr(text, kDropLineW);
    }
    if (!bDropLine || pHold->m_bUsed.exchange(true)) return EXCEPTION_CONTINUE_SEARCH;
    ::SetEvent(pHold->m_hHeld.Get());
    ::WaitForSingleObject(pHold->m_hGoOn.Get(), INFINITE);
    return EXCEPTION_CONTINUE_SEARCH;
  }

  static inline CParserHold* s_pHold = nullptr;
  kx::platform::CHandle m_hHeld;
  kx::platform::CHandle m_hGoOn;
  std::atomic<bool> m_bUsed{false};
  PVOID m_pHandler = nullptr;
};

using MeetingListLookupTest = XmlCatalogTest;

TEST_F(MeetingListLookupTest, ALookupDuringAParseSeesTheListAsTheParseLeavesIt) {
  constexpr char kNamespaces[] = R"( xmlns:serv="http://www.tavro.example/schemas/2002/06/service")"
                                 R"( xmlns:ep="http://www.tavro.example/schemas/2002/06/service/ep")"
                                 R"( xmlns:ns1="http://www.tavro.example/schemas/2002/06/service/site")";
  const auto session = [](const char* key, const char* listStatus) {
    return std::string("<ep:session><ep:sessionKey>") + key + "</ep:sessionKey><ep:confName>M" + key +
           "</ep:confName><ep:listStatus>" + listStatus + "</ep:listStatus></ep:session>";
  };
  // The third meeting is unlisted on a site that does not allow joining those: the parser drops
  // it, and the fourth comes after it.
  const std::string reply =
      std::string(R"(<?xml version="1.0" encoding="UTF-8"?><serv:message)") + kNamespaces +
      "><serv:header><serv:response><serv:result>SUCCESS</serv:result></serv:response></serv:header>"
      "<serv:body><serv:bodyContent>" +
      session("1", "PUBLIC") + session("2", "PUBLIC") + session("3", "UNLISTED") + session("4", "PUBLIC") +
      "<ns1:siteInstance><ns1:morvane><ns1:snaplet><ns1:allowJoinUnlistMeeting>false"
      "</ns1:allowJoinUnlistMeeting></ns1:snaplet></ns1:morvane></ns1:siteInstance>"
      "</serv:bodyContent></serv:body></serv:message>";
  ASSERT_TRUE(ScriptReply(reply));

  CParserHold hold;
  const size_t before = m_window.Count(WM_XMLRESPONSE);
  ASSERT_TRUE(m_client.LoadMeets(m_window.Get(), nullptr, nullptr, 10, FALSE));
  ASSERT_TRUE(PumpUntilSignalled(hold.Held()));

  // The parser has listed meetings 1 and 2 and stands before meeting 4. The lookup runs on a
  // thread of its own in the place of the user-interface thread, which lets the parser go on.
  const kx::platform::CHandle hLookedUp(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::wstring strFound;
  std::thread lookup([&] {
    const MeetingInfo* pMeeting = m_client.GetMeetingInfo(L"4");
    if (pMeeting) strFound = pMeeting->m_strSessionKey;
    ::SetEvent(hLookedUp.Get());
  });
  const DWORD dwDuringParse = ::WaitForSingleObject(hLookedUp.Get(), kLookupGraceMs);
  hold.Release();
  lookup.join();
  ASSERT_NE(NextAnswer(before), nullptr);
  EXPECT_EQ(Result(), 1);

  EXPECT_EQ(dwDuringParse, static_cast<DWORD>(WAIT_TIMEOUT)) << "the lookup read the list during the parse";
  EXPECT_EQ(strFound, L"4");
  EXPECT_EQ(m_client.m_arrMeets.size(), 3u);
}

}  // namespace
}  // namespace kx::test
