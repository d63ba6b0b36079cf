// The built module as a plug-in host loads it: kxSSO.dll from the package folder beside this
// program (with the discarding trace library), its exports (taken as the end-to-end tests take
// them, tests/support/module/module_exports.h), callback objects that count what arrives, and a
// message loop on the calling thread. Everything runs on the one thread that made the host, as
// the module requires.
#pragma once

#include <windows.h>

#include <kxsso/kxsso.h>

#include <functional>
#include <string>

#include "support/module/module_exports.h"

namespace kx::bench {

// What the callbacks brought: counts and the last values, so that a long run keeps no history.
class CCountingSinks : public ISSOTicketSink, public ISSOCheckSink {
 public:
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) override;
  void OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) override;
  void OnCheckSiteType(DWORD dwResult, int siteType) override;
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                       LPCWSTR oauthData) override;

  long long tickets = 0;
  DWORD lastTicketResult = 0;
  std::wstring lastTicketXml;  // kept only while keepTicket is set
  bool keepTicket = false;
  long long supports = 0;
  DWORD lastSupportResult = 0;
  long long siteTypes = 0;
  DWORD lastSiteTypeResult = 0;
  int lastSiteType = -1;
};

// Not loaded, and every export null, when the module or one of its exports is missing. The
// destructor calls KXSSOUnit, then FreeLibrary.
class CModuleHost : public test::CModuleExports {
 public:
  CModuleHost();
  CModuleHost(const CModuleHost&) = delete;
  CModuleHost& operator=(const CModuleHost&) = delete;

  bool Loaded() const { return m_module.Get() != nullptr; }
  // Dispatches this thread's messages until done() holds or timeoutMs passed; done() is asked
  // after every dispatched message. A WM_QUIT ends it and stays queued. Returns done().
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

  CCountingSinks sinks;

 private:
  test::CModuleLoad m_module;
};

// The folder of this program, with a trailing backslash.
std::wstring ProgramFolder();

}  // namespace kx::bench
