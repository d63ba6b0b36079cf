// A plug-in host in miniature: the built module loaded from a package folder, its exports
// (support/module/module_exports.h), the three callback objects, and a message loop on the calling
// thread that runs until a callback came. Everything here runs on the one thread that made the
// host, as the module requires.
#pragma once

#include <windows.h>

#include <kxsso/kxsso.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/module_package.h"
#include "platform/unique_resource.h"
#include "support/module/module_exports.h"

namespace kx::test {

// The site that ./dev starts: origin + "/" + site name. Empty when KX_SITE_URL is unset.
std::wstring TestSiteOrigin();
// A site name of its own for each call ("direct" -> "direct-e2e-<n>"), so that no cached ticket or
// changed profile of another test applies.
std::wstring FreshSiteName(const std::wstring& profile);

// The text of the element NAME in a ticket document ("<NAME>text</NAME>"); empty when absent.
std::wstring TicketElement(const std::wstring& xml, const std::wstring& name);

// Signalled on every callback, so that a loop waiting for results wakes at once.
class CCallbackEvent {
 public:
  CCallbackEvent() : m_event(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  HANDLE Handle() const { return m_event.Get(); }
  void Set() const { ::SetEvent(m_event.Get()); }

 private:
  kx::platform::CHandle m_event;
};

struct TicketResult {
  DWORD result = 0;
  bool hasText = false;  // the text pointer was not NULL
  std::wstring text;     // ticket XML or support reply
  void* data = nullptr;
};

class CTicketSink : public ISSOTicketSink {
 public:
  explicit CTicketSink(const CCallbackEvent& event) : m_event(event) {}
  void OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) override;
  void OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) override;
  std::vector<TicketResult> tickets;
  std::vector<TicketResult> supports;

 private:
  const CCallbackEvent& m_event;
};

struct CheckResult {
  DWORD result = 0;
  std::wstring ticket, userName, accessToken, oauthData;
};

class CCheckSink : public ISSOCheckSink {
 public:
  explicit CCheckSink(const CCallbackEvent& event) : m_event(event) {}
  void OnCheckSiteType(DWORD dwResult, int siteType) override;
  void OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                       LPCWSTR oauthData) override;
  std::vector<std::pair<DWORD, int>> siteTypes;
  std::vector<CheckResult> logins;

 private:
  const CCallbackEvent& m_event;
};

struct ThirdPartyResult {
  DWORD result = 0;
  std::wstring userName, siteFullUrl, accessToken, oauthData;
};

class CThirdPartySink : public IThirdPartyTokenSink {
 public:
  explicit CThirdPartySink(const CCallbackEvent& event) : m_event(event) {}
  void OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) override;
  std::vector<ThirdPartyResult> results;

 private:
  const CCallbackEvent& m_event;
};

// The exports are those of the loaded copy; the destructor calls KXSSOUnit, then FreeLibrary, on
// this thread.
class CSignInHost : public CModuleExports {
 public:
  // Loads a copy of the built module with its companions (the test trace library by default).
  explicit CSignInHost(PackageContents contents = {});
  CSignInHost(const CSignInHost&) = delete;
  CSignInHost& operator=(const CSignInHost&) = delete;

  bool Loaded() const { return m_module.Get() != nullptr; }
  const std::wstring& Folder() const { return m_package.Folder(); }

  // Dispatches this thread's messages until done() holds or timeoutMs passed; done() is asked
  // after every callback and every dispatched message. A WM_QUIT ends it and stays queued.
  // Returns done().
  bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = kLoginTimeoutMs);
  // A visible top-level window of this thread (a login dialog that wants the user), or NULL.
  HWND VisibleDialog() const;

  // A bound against a hang, not a speed check: on a loaded machine the first start of the
  // WebView2 stand-in's browser has taken more than 30 s.
  static constexpr DWORD kLoginTimeoutMs = 90000;

  CCallbackEvent event;
  CTicketSink ticketSink{event};
  CCheckSink checkSink{event};
  CThirdPartySink thirdPartySink{event};

 private:
  CModulePackage m_package;
  CModuleLoad m_module;  // last, so that the module is unloaded before the rest goes
};

}  // namespace kx::test
