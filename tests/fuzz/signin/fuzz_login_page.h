// A login whose page is the fuzz input: the form fields and title that a dialog would read from
// the final page. No window and no owner, so results go nowhere but into the object's state.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "signin/login/sso_login_common.h"

namespace kx::fuzz {

class CFuzzLoginPage final : public CSSOLoginCommon {
 public:
  void DestroyCurrentWindow() override {}
  void BrowserNavigate(CStringEx) override {}
  HRESULT GetData(const wchar_t* lpszName, std::wstring& strValue) override {
    const auto found = m_fields.find(lpszName != nullptr ? lpszName : L"");
    if (found == m_fields.end()) return E_FAIL;
    strValue = found->second;
    return S_OK;
  }
  void ShowSSOLoginWindow() override { ++m_shown; }
  HRESULT GetTitle(std::wstring& strTitle) override {
    strTitle = m_title;
    return S_OK;
  }

  std::map<std::wstring, std::wstring> m_fields;
  std::wstring m_title;
  int m_shown = 0;
};

}  // namespace kx::fuzz
