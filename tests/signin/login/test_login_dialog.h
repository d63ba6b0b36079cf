// A login dialog for the tests: a real hidden window of this thread that answers each navigation,
// through its message queue as a browser would, with the page that the test's script gives for the
// URL.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "signin/login/sso_login_common.h"

namespace kx::test {

struct TestPage {
  std::wstring url;  // where the page came from
  std::wstring title;
  std::map<std::wstring, std::wstring> fields;
  int frames = 1;  // how often the page completes (frames)
};

class CTestLoginDlg : public CSSOLoginCommon {
 public:
  using Script = std::function<TestPage(const std::wstring& navigatedUrl)>;
  explicit CTestLoginDlg(Script script, bool canCreate = true)
      : m_script(std::move(script)), m_canCreate(canCreate) {}
  ~CTestLoginDlg() override;

  HWND GetCurrentHWND() override { return m_hWnd; }
  bool CreateDlg(HWND hParent) override;
  void DestroyCurrentWindow() override;
  void BrowserNavigate(CStringEx strUrl) override;
  HRESULT GetData(const wchar_t* lpszName, std::wstring& strValue) override;
  void ShowSSOLoginWindow() override { ++m_shown; }
  HRESULT GetTitle(std::wstring& strTitle) override;

  std::vector<std::wstring> m_navigated;
  int m_shown = 0;
  int m_created = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Complete();

  Script m_script;
  bool m_canCreate;
  HWND m_hWnd = nullptr;
  TestPage m_page;
  std::wstring m_pendingUrl;
};

// Installs a factory that makes CTestLoginDlg objects and keeps the last one made.
struct CTestDialogs {
  explicit CTestDialogs(CTestLoginDlg::Script script, bool webViewCanCreate = true,
                        bool browserCanCreate = true);
  ~CTestDialogs();
  std::shared_ptr<CTestLoginDlg> last;
  int made = 0;
};

}  // namespace kx::test
