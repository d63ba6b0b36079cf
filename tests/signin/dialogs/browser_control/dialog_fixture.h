// What the login-dialog tests share: COM and the resource module for the test thread, a message
// pump that waits on messages, a recording callback object and a manager that feeds it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kxsso/kxsso.h"
#include "platform/com_init.h"
#include "signin/dialogs/browser_control/sso_browser_dlg.h"
#include "signin/manager/sso_mgr.h"

namespace kx::test {

inline constexpr wchar_t kSiteUrl[] = L"https://localhost:8443/acme";

// Dispatches the thread's messages, as a host's plain loop does (no IsDialogMessage), until
// done() holds; false when it did not within the limit.
bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 10000);

struct TicketResult {
  DWORD result = 0;
  bool hasXml = false;
  std::wstring xml;
};

class CRecordingSink : public ISSOTicketSink {
 public:
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void*) override {
    results.push_back({dwResult, ticketXml != nullptr, ticketXml != nullptr ? ticketXml : L""});
    if (onTicket) onTicket();
  }
  void OnIsSupportSSO(DWORD, LPCWSTR, void*) override {}
  std::vector<TicketResult> results;
  std::function<void()> onTicket;
};

class CThirdPartySink : public IThirdPartyTokenSink {
 public:
  void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo*) override {
    results.push_back(dwResult);
  }
  std::vector<DWORD> results;
};

// The resource module loaded as the module loads it, and the stored dialog size removed before
// and after each test.
class DialogTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A login object of the dialog kind, reporting to m_mgr.
  std::shared_ptr<CSSOBrowserDlg> MakeLogin();
  // Queues a ticket request of m_sink for the test site, made with hParent.
  void QueueTicketRequest(HWND hParent = nullptr);

  kx::platform::CComInit m_com;
  CKXSSOMgr m_mgr;
  CRecordingSink m_sink;
  std::shared_ptr<CSSOBrowserDlg> m_login;

 private:
  HMODULE m_hResources = nullptr;
};

void DeleteStoredDialogSize();

}  // namespace kx::test
