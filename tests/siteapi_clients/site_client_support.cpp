#include "site_client_support.h"

#include <memory>

#include "network/http/http_get.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_data_model.h"
#include "siteapi/request/site_messages.h"

namespace kx::test {

namespace {

constexpr wchar_t kWindowClass[] = L"kx.tests.siteclients.results";
constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

void SetOAuthSwitch(DWORD value) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SupportOAuth", REG_DWORD, &value, sizeof(value));
}
}  // namespace

std::string SignInWithOAuth(const std::wstring& strSite, const std::string& strUser, bool bNoAccessToken) {
  const std::wstring siteUrl = SiteOrigin() + L"/" + strSite;
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SiteName", REG_SZ, siteUrl.c_str(),
                    static_cast<DWORD>((siteUrl.size() + 1) * sizeof(wchar_t)));
  SetOAuthSwitch(1);
  Json::Value reply;
  if (SiteControl(L"POST", L"/_kx/sites/" + strSite + L"/tokens", R"({"user": ")" + strUser + R"("})",
                  &reply) != 201) {
    return {};
  }
  OAuthApiResult result =
      COAuthApiResponseCheck::ParseResponse(Wide(Json::FastWriter().write(reply)).c_str());
  const std::string strToken = result.m_Info.m_strAccessToken;
  if (bNoAccessToken) result.m_Info.m_strAccessToken.clear();
  COAuthDataModel model;
  if (!model.SetTokenInfo(result.m_Info, CStringEx(siteUrl.c_str()))) return {};
  return strToken;
}

void SignOutOfOAuth() { SetOAuthSwitch(0); }

int GrantedCount(const std::wstring& strSite) {
  Json::Value grants;
  SiteControl(L"GET", L"/_kx/sites/" + strSite + L"/grants", {}, &grants);
  return grants["granted"].asInt();
}

size_t TimeOutRunning(const CHttpGetMgr& client, const std::function<bool(const CRequestParam&)>& fnWhich) {
  std::vector<HWND> timerWindows;
  client.ForEachRunning([&](IHttpGet* pGet, CRequestParam* pRecord) {
    // The clients run every request through a CHttpGet.
    if (pRecord && fnWhich(*pRecord)) timerWindows.push_back(static_cast<CHttpGet*>(pGet)->GetTimerWindow());
  });
  for (const HWND hTimerWnd : timerWindows) {
    for (int i = 0; i < CHttpGet::kTimeoutTicks && ::IsWindow(hTimerWnd); ++i) {
      ::SendMessageW(hTimerWnd, WM_TIMER, CHttpGet::kTimerId, 0);
    }
  }
  return timerWindows.size();
}

CResultWindow::CResultWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &CResultWindow::WindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassW(&windowClass);
  m_hWnd = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, this);
}

CResultWindow::~CResultWindow() { Destroy(); }

void CResultWindow::Destroy() {
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

size_t CResultWindow::Count(UINT message) const {
  size_t count = 0;
  for (const Message& m : m_messages) count += m.message == message ? 1 : 0;
  return count;
}

bool CResultWindow::WaitFor(UINT message, size_t count, DWORD dwTimeoutMs) {
  return PumpUntil([&] { return Count(message) >= count; }, dwTimeoutMs);
}

LRESULT CALLBACK CResultWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<CResultWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (self && (message == WM_URLRESPONSE || message == WM_XMLRESPONSE || message == WM_OAUTHFAILED)) {
    self->m_messages.push_back(Message{message, wParam, lParam});
    return 0;
  }
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace kx::test
