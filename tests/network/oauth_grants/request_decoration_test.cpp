#include "network/oauth/request_decoration.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "network/oauth/message_loop_wait.h"
#include "network/oauth/oauth_grant_body.h"

namespace {

struct StripCase {
  const wchar_t* url;
  const wchar_t* expected;
};

TEST(StripSessionTicketTest, RemovesALaterTicketParameterAndKeepsAFirstOne) {
  const StripCase cases[] = {
      {L"https://h/s/m.php?AT=LI&SK=abc&X=1", L"https://h/s/m.php?AT=LI&X=1"},
      {L"https://h/s/m.php?AT=LI&session_ticket=abc", L"https://h/s/m.php?AT=LI"},
      {L"https://h/s/m.php?SK=abc&X=1", L"https://h/s/m.php?SK=abc&X=1"},
      {L"https://h/s/m.php?session_ticket=abc&X=1", L"https://h/s/m.php?SK=abc&X=1"},
      // Every occurrence of exactly that pair goes; another ticket value is a different piece.
      {L"https://h/m.php?A=1&SK=t1&B=2&SK=t1&SK=t2", L"https://h/m.php?A=1&B=2&SK=t2"},
      {L"https://h/m.php?A=1&sk=lower", L"https://h/m.php?A=1&sk=lower"},
      {L"", L""},
  };
  for (const StripCase& c : cases) {
    EXPECT_STREQ(StripSessionTicket(c.url).GetString(), c.expected) << c.url;
  }
}

struct BearerCase {
  const wchar_t* headers;
  const wchar_t* url;
  const wchar_t* expected;
};

TEST(AddBearerHeaderTest, AddsTheTokenWithFormHeadersExceptWhereNoTokenBelongs) {
  const BearerCase cases[] = {
      {L"", L"https://h/s/m.php",
       L"Authorization: Bearer T\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       L"Content-Language:UTF-8\r\n"},
      // Two trailing line breaks leave exactly one before the bearer line.
      {L"X-A: 1\r\n\r\n", L"https://h/s/m.php",
       L"X-A: 1\r\nAuthorization: Bearer T\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       L"Content-Language:UTF-8\r\n"},
      {L"Content-Type: text/xml\r\nContent-Language: en", L"https://h/s/m.php",
       L"Content-Type: text/xml\r\nContent-Language: en\r\nAuthorization: Bearer T\r\n"},
      {L"Authorization: Bearer OLD\r\n", L"https://h/s/m.php", L"Authorization: Bearer OLD\r\n"},
      {L"X-A: 1", L"https://h/s/getSiteName.php?x", L"X-A: 1"},
      {L"", L"https://h/s/featureconfig.php", L""},
      {L"", L"https://h/s/callanalyzerevent.php", L""},
      {L"", L"h/authorization/oauth/token", L""},
      {L"", L"h/authorization/oauth/swap/sk", L""},
      {L"", L"https://h/tvomjs/warmupanddownload/x", L""},
      // A plain http URL never carries a token.
      {L"X-A: 1", L"http://h/s/m.php", L"X-A: 1"},
      {L"", L"HTTP://h/s/m.php", L""},
  };
  for (const BearerCase& c : cases) {
    EXPECT_STREQ(AddBearerHeader(c.headers, c.url, L"T").GetString(), c.expected)
        << c.url << " " << c.headers;
  }
}

TEST(IsBearerTokenNeededTest, FalseForExemptPagesAndAnonymousRequests) {
  EXPECT_TRUE(IsBearerTokenNeeded(L"https://h/s/m.php", L"<x/>"));
  EXPECT_FALSE(IsBearerTokenNeeded(L"https://h/s/getSiteName.php", L""));
  EXPECT_FALSE(
      IsBearerTokenNeeded(L"https://h/TVOService/XMLService",
                          L"<bodyContent xsi:type=\"java:com.tavro.service.binding.ep.GetSiteType\"/>"));
  EXPECT_FALSE(IsBearerTokenNeeded(
      L"https://h/x",
      L"<bodyContent xsi:type=\"java:com.tavro.webapp.sxa.binding.session.GetSessionInfoAgg\"/>"));
}

TEST(ReplaceSessionTicketWithAccessTokenTest, TheTokenTakesTheTicketsPlace) {
  const wchar_t kEnvelope[] =
      L"<serv:message xmlns:serv=\"urn:s\"><header><securityContext><tavroID>ann</tavroID>"
      L"<sessionTicket>SECRET</sessionTicket></securityContext></header><body/></serv:message>";
  const std::wstring replaced = ReplaceSessionTicketWithAccessToken(kEnvelope, L"TOKEN").GetString();
  EXPECT_EQ(replaced.find(L"sessionTicket"), std::wstring::npos) << replaced;
  const size_t token = replaced.find(L"<tavroAccessToken>TOKEN</tavroAccessToken>");
  ASSERT_NE(token, std::wstring::npos) << replaced;
  EXPECT_LT(replaced.find(L"<tavroID>ann</tavroID>"), token) << replaced;
  EXPECT_LT(token, replaced.find(L"</securityContext>")) << replaced;

  // An existing token stays the only one.
  const std::wstring again = ReplaceSessionTicketWithAccessToken(replaced.c_str(), L"OTHER").GetString();
  EXPECT_EQ(again.find(L"OTHER"), std::wstring::npos) << again;

  EXPECT_STREQ(ReplaceSessionTicketWithAccessToken(L"not xml", L"T").GetString(), L"not xml");
  EXPECT_STREQ(ReplaceSessionTicketWithAccessToken(L"<a><b/></a>", L"T").GetString(), L"<a><b/></a>");
}

TEST(GrantBodyTest, PairsInWireOrderWithEmptyOnesLeftOut) {
  EXPECT_STREQ(kx::oauth::RefreshTokenGrantBody(L"cid", L"r t/1").GetString(),
               L"grant_type=refresh_token&client_id=cid&refresh_token=r+t%2f1");
  EXPECT_STREQ(kx::oauth::PasswordGrantBody(L"cid", L"p&w\u00e4", L"acme", L"ann@x").GetString(),
               L"grant_type=password&client_id=cid&password=p%26w%c3%a4&site=acme&username=ann%40x");
  EXPECT_STREQ(kx::oauth::PasswordGrantBody(L"cid", L"pw", L"acme", L"").GetString(),
               L"grant_type=password&client_id=cid&password=pw&site=acme");
  EXPECT_STREQ(kx::oauth::SessionTicketSwapBody(L"tk", L"cid", L"acme").GetString(),
               L"sk=tk&client_id=cid&site=acme");
  EXPECT_STREQ(kx::oauth::SessionTicketSwapBody(L"", L"cid", L"acme").GetString(), L"sk=");
  EXPECT_STREQ(kx::oauth::SiteProbeBody().GetString(), L"AT=GC&TYPE=KX");
}

// A window that counts what it is sent and sets an event on the third message.
struct CCountingWindow {
  static inline int s_nMessages = 0;
  static inline HANDLE s_hThird = nullptr;
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
      if (++s_nMessages == 3) ::SetEvent(s_hThird);
      return 0;
    }
    return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }
};

TEST(WaitWithMessageLoopTest, DispatchesWhileWaitingAndStopsAtAQuitMessage) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CCountingWindow::Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"KxWaitLoopTest";
  ::RegisterClassW(&windowClass);
  const HWND hWnd = ::CreateWindowW(L"KxWaitLoopTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
  ASSERT_NE(hWnd, nullptr);
  CCountingWindow::s_hThird = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (int i = 0; i < 3; ++i) ::PostMessageW(hWnd, WM_APP, 0, 0);

  // The handle is set only by the window's third message: the wait can end only by dispatching.
  EXPECT_EQ(WaitWithMessageLoop(CCountingWindow::s_hThird, 30000), 1);
  EXPECT_EQ(CCountingWindow::s_nMessages, 3);

  // A quit message ends the wait and stays for the thread's own loop.
  const HANDLE hNever = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::PostQuitMessage(7);
  EXPECT_EQ(WaitWithMessageLoop(hNever, 30000), 1);
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);

  ::CloseHandle(hNever);
  ::CloseHandle(CCountingWindow::s_hThird);
  ::DestroyWindow(hWnd);
}

}  // namespace
