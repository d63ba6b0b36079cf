#include "site_client_support.h"

#include <wininet.h>

#include <memory>

#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_data_model.h"
#include "siteapi/request/site_messages.h"

namespace kx::test {

namespace {

constexpr wchar_t kWindowClass[] = L"kx.tests.siteclients.results";

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  return length > 0 && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

struct InternetClose {
  void operator()(HINTERNET h) const { ::InternetCloseHandle(h); }
};
using CNet = std::unique_ptr<void, InternetClose>;

}  // namespace

std::wstring SiteOrigin() { return Environment(L"KX_SITE_URL"); }
std::wstring SiteServer() {
  const std::wstring origin = SiteOrigin();
  return origin.substr(origin.find(L"://") + 3);
}

std::string Narrow(const std::wstring& text) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr,
                        nullptr);
  return out;
}

std::wstring Wide(const std::string& text) {
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(units > 0 ? units : 0), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), units);
  return out;
}

DWORD SiteControl(const wchar_t* verb, const std::wstring& path, const std::string& json,
                  Json::Value* reply) {
  URL_COMPONENTSW parts{};
  wchar_t host[256] = {};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  const std::wstring origin = SiteOrigin();
  if (!::InternetCrackUrlW(origin.c_str(), 0, 0, &parts)) return 0;
  CNet session(
      ::InternetOpenW(L"kx-tests-siteclients-control", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  CNet connection(session ? ::InternetConnectW(session.get(), host, parts.nPort, nullptr, nullptr,
                                               INTERNET_SERVICE_HTTP, 0, 0)
                          : nullptr);
  CNet request(connection ? ::HttpOpenRequestW(connection.get(), verb, path.c_str(), nullptr, nullptr,
                                               nullptr, INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD, 0)
                          : nullptr);
  if (!request) return 0;
  const wchar_t headers[] = L"Content-Type: application/json\r\n";
  if (!::HttpSendRequestW(request.get(), headers, static_cast<DWORD>(wcslen(headers)),
                          const_cast<char*>(json.data()), static_cast<DWORD>(json.size()))) {
    return 0;
  }
  DWORD status = 0;
  DWORD size = sizeof(status);
  ::HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
  std::string body;
  char chunk[4096];
  DWORD read = 0;
  while (::InternetReadFile(request.get(), chunk, sizeof(chunk), &read) && read > 0) body.append(chunk, read);
  if (reply) {
    Json::Reader reader;
    reader.parse(body, *reply);
  }
  return status;
}

bool AddSiteScript(const std::string& json) { return SiteControl(L"POST", L"/_kx/scripts", json) == 201; }
void ResetSite() { SiteControl(L"POST", L"/_kx/reset", "{}"); }

Json::Value SiteRequests(const std::wstring& path) {
  Json::Value reply;
  SiteControl(L"GET", L"/_kx/requests?path=" + path, {}, &reply);
  return reply["requests"];
}

namespace {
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

bool PumpUntil(const std::function<bool()>& fnDone, DWORD dwTimeoutMs) {
  const ULONGLONG end = ::GetTickCount64() + dwTimeoutMs;
  while (!fnDone()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  return true;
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
