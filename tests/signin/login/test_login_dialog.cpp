#include "test_login_dialog.h"

#include "signin/login/sso_login_wrapper.h"

namespace kx::test {

namespace {
constexpr UINT kNavigateDone = WM_APP + 7;
}

CTestLoginDlg::~CTestLoginDlg() { DestroyCurrentWindow(); }

bool CTestLoginDlg::CreateDlg(HWND hParent) {
  if (!m_canCreate) return false;
  m_hWnd = ::CreateWindowExW(0, L"STATIC", L"test login", WS_POPUP, 0, 0, 10, 10, hParent, nullptr, nullptr,
                             nullptr);
  if (m_hWnd == nullptr) return false;
  ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  ++m_created;
  InitDialog(m_hWnd);
  return true;
}

void CTestLoginDlg::DestroyCurrentWindow() {
  if (m_hWnd == nullptr) return;
  ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
  ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

void CTestLoginDlg::BrowserNavigate(CStringEx strUrl) {
  m_navigated.emplace_back(strUrl.GetString());
  m_pendingUrl = strUrl.GetString();
  ::PostMessageW(m_hWnd, kNavigateDone, 0, 0);
}

LRESULT CALLBACK CTestLoginDlg::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CTestLoginDlg*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (message == kNavigateDone && self != nullptr) {
    self->Complete();
    return 0;
  }
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

void CTestLoginDlg::Complete() {
  const auto keep = shared_from_this();
  m_page = m_script(m_pendingUrl);
  const TestPage page = m_page;
  for (int i = 0; i < page.frames; ++i) OnDocumentCompleteExplorer(page.url.c_str());
}

HRESULT CTestLoginDlg::GetData(const wchar_t* lpszName, std::wstring& strValue) {
  const auto it = m_page.fields.find(lpszName);
  if (it == m_page.fields.end()) return E_FAIL;
  strValue = it->second;
  return S_OK;
}

HRESULT CTestLoginDlg::GetTitle(std::wstring& strTitle) {
  strTitle = m_page.title;
  return S_OK;
}

CTestDialogs::CTestDialogs(CTestLoginDlg::Script script, bool webViewCanCreate, bool browserCanCreate) {
  CSSOLoginWrapper::SetLoginFactory([this, script, webViewCanCreate, browserCanCreate](bool bWebView) {
    last = std::make_shared<CTestLoginDlg>(script, bWebView ? webViewCanCreate : browserCanCreate);
    ++made;
    return std::shared_ptr<CSSOLoginCommon>(last);
  });
}

CTestDialogs::~CTestDialogs() { CSSOLoginWrapper::SetLoginFactory(nullptr); }

}  // namespace kx::test
