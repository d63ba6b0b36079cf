// What the site-client tests share besides the test site's control interface
// (support/site/test_site.h) and the message loop (support/pump/message_pump.h): a user signed in
// with OAuth and a window that records the clients' result messages.
#pragma once

#include <windows.h>

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "siteapi/request/http_get_mgr.h"
#include "siteapi/request/request_param.h"
#include "support/pump/message_pump.h"
#include "support/site/test_site.h"

namespace kx::test {

// Signs the user in to the test site's site with OAuth as the sign-in would leave it: "SiteName"
// and "SupportOAuth" set, and a token that the site issued, without a grant, stored for the site.
// With bNoAccessToken only the refresh token is stored, so that the next request must wait for a
// refresh. The access token that the site issued; empty on failure.
std::string SignInWithOAuth(const std::wstring& strSite, const std::string& strUser,
                            bool bNoAccessToken = false);
// "SupportOAuth" removed again.
void SignOutOfOAuth();
// How many of the site's token grants gave a token.
int GrantedCount(const std::wstring& strSite);

// Drives each running request of the client whose record passes fnWhich through its own time-out:
// its timer window gets the ticks that the system would send, so the client hears
// "1 MINUTE TIME OUT" now and not after a minute. How many requests were timed out.
size_t TimeOutRunning(const CHttpGetMgr& client, const std::function<bool(const CRequestParam&)>& fnWhich);

// A hidden window that records the messages the clients post to it.
class CResultWindow {
 public:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CResultWindow();
  ~CResultWindow();
  CResultWindow(const CResultWindow&) = delete;
  CResultWindow& operator=(const CResultWindow&) = delete;
  HWND Get() const { return m_hWnd; }
  void Destroy();
  const std::vector<Message>& Messages() const { return m_messages; }
  size_t Count(UINT message) const;
  // Pumps until `count` messages of that kind have arrived.
  bool WaitFor(UINT message, size_t count = 1, DWORD dwTimeoutMs = 30000);

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_hWnd = nullptr;
  std::vector<Message> m_messages;
};

}  // namespace kx::test
