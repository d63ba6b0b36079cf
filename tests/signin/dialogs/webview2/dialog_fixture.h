// What the WebView2 dialog's test programs share: the built resource module as the module's
// resource module, a dialog object owned as the login wrapper owns it, and the message loop
// (support/pump/message_pump.h).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "signin/dialogs/webview2/webview_login_dlg.h"
#include "signin/module/module_globals.h"
#include "support/fixtures.h"
#include "support/pump/message_pump.h"

namespace kx::test {

class CWebViewDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_resources = ::LoadLibraryExW((BuildDir() + L"dist\\kxres.dll").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(m_resources, nullptr);
    g_hResModule = m_resources;
    m_dialog = std::static_pointer_cast<CWebViewLoginDlg>(CreateWebViewLoginDlg());
  }
  void TearDown() override {
    m_dialog.reset();
    g_hResModule = nullptr;
    if (m_resources) ::FreeLibrary(m_resources);
    PumpPending();
  }
  std::wstring Title() {
    std::wstring title;
    return m_dialog->GetTitle(title) == S_OK ? title : L"";
  }

  HMODULE m_resources = nullptr;
  std::shared_ptr<CWebViewLoginDlg> m_dialog;
};

}  // namespace kx::test
