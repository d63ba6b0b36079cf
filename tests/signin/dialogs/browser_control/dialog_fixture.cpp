#include "dialog_fixture.h"

#include <windows.h>

#include <commctrl.h>

#include "foundation/system/registry.h"
#include "platform/control_host_classes.h"
#include "signin/module/module_globals.h"
#include "support/fixtures.h"

namespace kx::test {

bool PumpUntil(const std::function<bool()>& done, DWORD limitMs) {
  const ULONGLONG end = ::GetTickCount64() + limitMs;
  while (!done()) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
      if (done()) return true;
    }
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return done();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
  return true;
}

void DeleteStoredDialogSize() {
  DeleteRegValue(HKEY_CURRENT_USER, L"Software\\Tavro\\Plugins\\Logon", L"SSO_DLG_CX");
  DeleteRegValue(HKEY_CURRENT_USER, L"Software\\Tavro\\Plugins\\Logon", L"SSO_DLG_CY");
}

void DialogTest::SetUp() {
  ASSERT_TRUE(m_com.Succeeded());
  ::InitCommonControls();
  platform::RegisterControlHostClasses(::GetModuleHandleW(nullptr));
  constexpr DWORD kDataFileFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
  m_hResources = ::LoadLibraryExW((BuildDir() + L"companions\\kxres.dll").c_str(), nullptr, kDataFileFlags);
  ASSERT_NE(m_hResources, nullptr) << "the resource module is built beside the tests";
  g_hResModule = m_hResources;
  DeleteStoredDialogSize();
}

void DialogTest::TearDown() {
  m_login.reset();
  m_mgr.UnInit();
  g_hResModule = nullptr;
  g_strDlgCaption.Empty();
  if (m_hResources != nullptr) ::FreeLibrary(m_hResources);
  DeleteStoredDialogSize();
}

std::shared_ptr<CSSOBrowserDlg> DialogTest::MakeLogin() {
  auto login = std::make_shared<CSSOBrowserDlg>();
  login->m_pOwner = &m_mgr;
  return login;
}

void DialogTest::QueueTicketRequest(HWND hParent) {
  m_mgr.AddOneRequest(&m_sink, nullptr, hParent, kSiteUrl, kSSOTypeTicket, FALSE, FALSE);
}

}  // namespace kx::test
