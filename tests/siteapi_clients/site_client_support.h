// What the site-client tests share: the test site's origin and control interface (spoken through
// plain WinINet, apart from the code under test), a window that records the clients' result
// messages, and a message loop that waits for them.
#pragma once

#include <windows.h>

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace kx::test {

std::wstring SiteOrigin();                     // KX_SITE_URL, e.g. https://localhost:8443
std::wstring SiteServer();                     // "localhost:8443"
std::string Narrow(const std::wstring& text);  // UTF-8
std::wstring Wide(const std::string& text);

// One request to the control interface; the status (0 on failure) and the reply's JSON.
DWORD SiteControl(const wchar_t* verb, const std::wstring& path, const std::string& json,
                  Json::Value* reply = nullptr);
// POST /_kx/scripts; true when the site took it.
bool AddSiteScript(const std::string& json);
// POST /_kx/reset.
void ResetSite();
// The requests received for that path since the start or the last reset, oldest first.
Json::Value SiteRequests(const std::wstring& path);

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

// Pumps this thread's messages until fnDone is true or the time is up; true when it became true.
bool PumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs = 30000);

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
