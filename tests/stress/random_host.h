// A plug-in host that makes a seeded random schedule of export calls on its one thread: tickets,
// support and site-type queries, both direct logins, cancels, KXSSOUnit and captions, over the
// sites of the oracle and several callback objects, with further calls made from inside callbacks,
// dialogs closed as a user would, and failures scripted at the site. Requests name no parent or one
// of the host's top-level windows, which the host destroys and makes anew; WebView2 starts fail,
// fail late or never report; the host's own timer makes direct logins while the module pumps; the
// signed-in OAuth site rejects its token and its refreshes are refused, slow or cut. The oracle
// checks every callback as it comes; the watchdog sees the position of every step.
#pragma once

#include <windows.h>

#include <kxsso/kxsso.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "e2e/signin_host.h"
#include "platform/unique_resource.h"
#include "stress/stress_oracle.h"
#include "stress/watchdog.h"

namespace kx::test::stress {

class CRandomHost;

class CStressTicketSink final : public ISSOTicketSink {
 public:
  CStressTicketSink(CRandomHost& host, int index) : m_host(host), m_index(index) {}
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) override;
  void OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) override;

 private:
  CRandomHost& m_host;
  int m_index;
};

class CStressCheckSink final : public ISSOCheckSink {
 public:
  CStressCheckSink(CRandomHost& host, int index) : m_host(host), m_index(index) {}
  void OnCheckSiteType(DWORD dwResult, int siteType) override;
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                       LPCWSTR oauthData) override;

 private:
  CRandomHost& m_host;
  int m_index;
};

class CStressThirdPartySink final : public IThirdPartyTokenSink {
 public:
  CStressThirdPartySink(CRandomHost& host, int index) : m_host(host), m_index(index) {}
  void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) override;

 private:
  CRandomHost& m_host;
  int m_index;
};

class CRandomHost {
 public:
  CRandomHost(CSignInHost& module, COracle& oracle, CWatchdog& watchdog, uint64_t seed);
  ~CRandomHost();
  CRandomHost(const CRandomHost&) = delete;
  CRandomHost& operator=(const CRandomHost&) = delete;

  // Makes `calls` export calls (those from inside callbacks included), then lets every request
  // end: dialogs closed, then cancels, then KXSSOUnit, and watches that nothing more comes.
  void Run(size_t calls);
  size_t Calls() const { return m_calls; }

  // From the sinks.
  void OnCallback(ERequestKind kind, int sink, int site);
  // From the host's timer window: a timer message, which the module may dispatch in its own pump.
  void OnHostTimer();
  void CheckThread(const char* callback);
  COracle& Oracle() { return m_oracle; }

 private:
  enum class EAction {
    kTicket,
    kDuplicateTicket,
    kSupport,
    kCancel,
    kSiteType,
    kUnit,
    kCaption,
    kIdentity,
    kProvider,
    kCloseDialog,
    kFault,
    kWait,
    kWindow,
    kStartMode,
    kOAuthFault,
    kCount
  };

  void Step(int depth);
  void Do(EAction action, int depth);
  void Ticket(int sink, int site, const std::wstring& suffix, bool force, bool oauth);
  void Support(int sink, int site);
  void DirectLogin(int depth);
  void NoteDirectLogin(size_t index, bool never);
  void Cancel(int sink, int type);
  void SiteType(int sink, int site);
  void Unit();
  void Identity(int sink, int site, bool oauth);
  void Provider(int sink, int clientType, int site);
  bool CloseDialog();
  void ScriptSupportFault(int site);
  // Destroys one of the host's windows (the owner of the visible dialog, another earlier parent or
  // an unrelated one) and makes a new one in its place.
  void ReplaceWindow();
  // Makes a kept dialog that a later login with another parent uses.
  void KeepDialogForAnotherParent();
  int ProfileSite(const std::wstring& profile, unsigned role, bool webView2) const;
  void SetStartMode();
  void ScriptOAuthFault();
  // The parent of a request: none, or one of the host's windows.
  HWND PickParent();
  bool IsHostWindow(HWND window) const;
  // Fails for a direct login whose call returned long ago without an answer; whether there was one.
  bool ReportOverdueDirectLogin();
  void ScriptSiteTypeFault();
  void DropSiteTypeFault();

  // Dispatches what is waiting, without waiting.
  void DispatchPending();
  // Dispatches until a callback came or timeoutMs passed; whether one came.
  bool PumpForCallback(DWORD timeoutMs);
  // Dispatches, callbacks and all, until ms passed.
  void PumpFor(DWORD ms);
  // When too much is open: waits for answers, and helps as a user would when none come.
  void Throttle();
  void Relieve(int attempt);
  void Drain();

  // The host's own steps draw from one stream and what it does in reaction (inside callbacks and
  // the module's pumps, whose timing varies) from another, so that a seed gives the same steps.
  int Pick(int count) {
    std::mt19937_64& rng = m_depth > 0 || m_reacting > 0 ? m_reactionRng : m_rng;
    return static_cast<int>(rng() % static_cast<uint64_t>(count));
  }
  bool Chance(int percent) { return Pick(100) < percent; }
  int PickSite(unsigned role);
  int PickSite(unsigned role, bool webView2);
  void Position(const std::string& action);

  CSignInHost& m_module;
  COracle& m_oracle;
  CWatchdog& m_watchdog;
  std::mt19937_64 m_rng;
  std::mt19937_64 m_reactionRng;
  int m_reacting = 0;
  DWORD m_thread;
  std::vector<std::unique_ptr<CStressTicketSink>> m_ticketSinks;
  std::vector<std::unique_ptr<CStressCheckSink>> m_checkSinks;
  std::vector<std::unique_ptr<CStressThirdPartySink>> m_thirdPartySinks;
  size_t m_calls = 0;
  size_t m_budget = 0;
  size_t m_step = 0;
  int m_depth = 0;
  std::string m_siteTypeFault;  // id of the site's script for the next site-type query
  // The host's top-level windows, hidden, that requests name as parents; each has a number of its
  // own for the findings.
  struct HostWindow {
    HWND hwnd = nullptr;
    int number = 0;
  };
  std::vector<HostWindow> m_windows;
  int m_windowsMade = 0;
  HWND m_lastLoginParent = nullptr;  // the parent of the latest ticket or direct login request
  HWND m_nextParent = nullptr;       // the parent that the next request names, when set
  HWND m_timerWindow = nullptr;
  // Export calls and module messages under way: a host timer inside them runs in a module's pump.
  int m_inExport = 0;
  int m_inModuleMessage = 0;
  int m_nestedCalls = 0;     // calls made from the host's timer in the current pump
  bool m_holdCalls = false;  // no calls from callbacks or the timer while the host watches an answer
  std::wstring m_startMode;  // KX_WEBVIEW2_START as the host set it
  std::vector<std::string> m_scripts;
  using TraceLine = int(__cdecl*)(unsigned level, const char* tag, int, const char* text);
  kx::platform::CModuleHandle m_traceLibrary;
  TraceLine m_traceLine = nullptr;
};

}  // namespace kx::test::stress
