// The built module as a plug-in host loads it: kxSSO.dll from the package folder beside this
// program (with the discarding trace library), its exports, callback objects that count what
// arrives, and a message loop on the calling thread. Everything runs on the one thread that made
// the host, as the module requires.
#pragma once

#include <windows.h>

#include <kxsso/kxsso.h>

#include <functional>
#include <string>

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

class CModuleHost {
 public:
  CModuleHost();
  // KXSSOUnit, then FreeLibrary.
  ~CModuleHost();
  CModuleHost(const CModuleHost&) = delete;
  CModuleHost& operator=(const CModuleHost&) = delete;

  bool Loaded() const { return m_module != nullptr; }
  // Dispatches this thread's messages until done() holds or timeoutMs passed; done() is asked
  // after every dispatched message. Returns done().
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

  PFN_KXGetSSOTicket GetSSOTicket = nullptr;
  PFN_KXIsSupportSSO IsSupportSSO = nullptr;
  PFN_KXSSOUnit Unit = nullptr;
  PFN_KXCheckSiteType CheckSiteType = nullptr;

  CCountingSinks sinks;

 private:
  HMODULE m_module = nullptr;
};

// The folder of this program, with a trailing backslash.
std::wstring ProgramFolder();

}  // namespace kx::bench
