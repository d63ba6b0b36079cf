#include "stress/random_host.h"

#include <cstdio>

#include "stress/site_scripts.h"

namespace kx::test::stress {
namespace {

constexpr int kTicketSinks = 3;
constexpr int kCheckSinks = 2;
constexpr int kThirdPartySinks = 2;
constexpr int kMaxDepth = 2;
// Requests open at once before the host waits for answers.
constexpr size_t kMaxOpen = 10;
constexpr DWORD kThrottleWaitMs = 800;
constexpr DWORD kDrainMs = 45000;
// After the last cancel and KXSSOUnit: how long the host keeps dispatching to see that nothing comes.
constexpr DWORD kQuietMs = 500;
constexpr unsigned kTraceLevel = 2;

// Actions and their weights, in EAction order.
constexpr int kWeights[] = {26, 6, 14, 10, 8, 3, 3, 4, 2, 4, 3, 6};
static_assert(sizeof(kWeights) / sizeof(kWeights[0]) == 12);
constexpr const char* kActionNames[] = {
    "ticket",  "duplicate ticket", "support",        "cancel",       "site type",    "unit",
    "caption", "identity login",   "provider login", "close dialog", "fault script", "wait"};

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::string JsonText(const std::wstring& text) { return "\"" + Narrow(text) + "\""; }

constexpr char kFailedSiteType[] =
    "<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?><serv:message "
    "xmlns:serv=\\\"http://www.tavro.example/schemas/2002/06/service\\\" "
    "xmlns:ep=\\\"http://www.tavro.example/schemas/2002/06/service/ep\\\"><serv:header><serv:response>"
    "<serv:result>FAILURE</serv:result></serv:response></serv:header><serv:body><serv:bodyContent/>"
    "</serv:body></serv:message>";

}  // namespace

void CStressTicketSink::OnGetSSOTicket(DWORD dwResult, LPCWSTR ticketXml, void* lpData) {
  m_host.CheckThread("OnGetSSOTicket");
  m_host.Oracle().OnTicket(m_index, dwResult, ticketXml, lpData);
  m_host.OnCallback(ERequestKind::kTicket, m_index, -1);
}

void CStressTicketSink::OnIsSupportSSO(DWORD dwResult, LPCWSTR response, void* lpData) {
  m_host.CheckThread("OnIsSupportSSO");
  m_host.Oracle().OnSupport(m_index, dwResult, response, lpData);
  m_host.OnCallback(ERequestKind::kSupport, m_index, -1);
}

void CStressCheckSink::OnCheckSiteType(DWORD dwResult, int siteType) {
  m_host.CheckThread("OnCheckSiteType");
  m_host.Oracle().OnSiteType(m_index, dwResult, siteType);
  m_host.OnCallback(ERequestKind::kSiteType, m_index, -1);
}

void CStressCheckSink::OnCheckZJTicket(DWORD dwResult, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken,
                                       LPCWSTR) {
  m_host.CheckThread("OnCheckZJTicket");
  m_host.Oracle().OnIdentity(m_index, dwResult, ticket, userName, accessToken);
  m_host.OnCallback(ERequestKind::kIdentity, m_index, -1);
}

void CStressThirdPartySink::OnGetThirdPartyOAuthToken(DWORD dwResult, const ThirdPartyTokenInfo* info) {
  m_host.CheckThread("OnGetThirdPartyOAuthToken");
  if (info == nullptr || !info->userName || !info->siteFullUrl || !info->accessToken || !info->oauthData) {
    m_host.Oracle().Fail("OnGetThirdPartyOAuthToken with a NULL record or member");
    m_host.Oracle().OnThirdParty(m_index, dwResult, L"", L"");
  } else {
    m_host.Oracle().OnThirdParty(m_index, dwResult, info->userName, info->accessToken);
  }
  m_host.OnCallback(ERequestKind::kThirdParty, m_index, -1);
}

CRandomHost::CRandomHost(CSignInHost& module, COracle& oracle, CWatchdog& watchdog, uint64_t seed)
    : m_module(module),
      m_oracle(oracle),
      m_watchdog(watchdog),
      m_rng(seed),
      m_thread(::GetCurrentThreadId()) {
  // The trace library beside the tests, which the module writes to as well.
  m_traceLibrary.Reset(::LoadLibraryW(L"tvotraceX64.dll"));
  if (m_traceLibrary)
    m_traceLine = reinterpret_cast<TraceLine>(
        reinterpret_cast<void*>(::GetProcAddress(m_traceLibrary.Get(), "TVOTRACERAWA")));
  for (int i = 0; i < kTicketSinks; ++i)
    m_ticketSinks.push_back(std::make_unique<CStressTicketSink>(*this, i));
  for (int i = 0; i < kCheckSinks; ++i) m_checkSinks.push_back(std::make_unique<CStressCheckSink>(*this, i));
  for (int i = 0; i < kThirdPartySinks; ++i)
    m_thirdPartySinks.push_back(std::make_unique<CStressThirdPartySink>(*this, i));
}

CRandomHost::~CRandomHost() {
  DropSiteTypeFault();
  for (const std::string& id : m_scripts) DeleteScript(id);
}

void CRandomHost::CheckThread(const char* callback) {
  if (::GetCurrentThreadId() != m_thread) m_oracle.Fail(std::string(callback) + " on another thread");
}

void CRandomHost::Position(const std::string& action) {
  m_oracle.SetPosition(m_step, action);
  m_watchdog.Progress(m_step, action);
  // The module's trace (KX_TRACE_FILE) shows each step among its own lines.
  if (m_traceLine != nullptr) {
    const std::string line = "stress step " + std::to_string(m_step) + " (" + action + ") at " +
                             std::to_string(::GetTickCount64()) + " ms";
    m_traceLine(kTraceLevel, "STRESS", 0, line.c_str());
  }
}

int CRandomHost::PickSite(unsigned role) {
  std::vector<int> sites;
  const auto& all = m_oracle.Sites();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].roles & role) sites.push_back(static_cast<int>(i));
  }
  return sites[static_cast<size_t>(Pick(static_cast<int>(sites.size())))];
}

void CRandomHost::OnCallback(ERequestKind kind, int sink, int) {
  ::SetEvent(m_module.event.Handle());
  if (m_depth >= kMaxDepth || m_calls >= m_budget) return;
  // A callback may call any export, also the one whose result it receives.
  if (Chance(25)) {
    ++m_depth;
    Step(m_depth);
    --m_depth;
  } else if (Chance(8)) {
    ++m_depth;
    Position("again from inside a callback");
    if (kind == ERequestKind::kTicket) Ticket(sink, PickSite(kTicketRole), L"", Chance(50), false);
    if (kind == ERequestKind::kSupport) Support(sink, PickSite(kSupportRole));
    if (kind == ERequestKind::kSiteType) SiteType(sink, PickSite(kSiteTypeRole));
    --m_depth;
  }
}

void CRandomHost::Step(int depth) {
  int weights[12];
  for (int i = 0; i < 12; ++i) weights[i] = kWeights[i];
  int total = 0;
  for (const int w : weights) total += w;
  int roll = Pick(total);
  int action = 0;
  while (roll >= weights[action]) roll -= weights[action++];
  const EAction chosen = static_cast<EAction>(action);
  // Host-side actions that wait or talk to the site stay out of callbacks.
  if (depth > 0 &&
      (chosen == EAction::kWait || chosen == EAction::kFault || chosen == EAction::kCloseDialog)) {
    Do(EAction::kTicket, depth);
    return;
  }
  Do(chosen, depth);
}

void CRandomHost::Do(EAction action, int depth) {
  ++m_step;
  Position(std::string(kActionNames[static_cast<int>(action)]) + (depth ? " inside a callback" : ""));
  switch (action) {
    case EAction::kTicket: {
      const int roll = Pick(100);
      const int site = roll < 4 ? kNoUrl : roll < 7 ? kUnusableUrl : PickSite(kTicketRole);
      const bool oauth = site >= 0 && Chance(12);
      Ticket(Pick(kTicketSinks), site, Chance(20) ? L"/" : L"", Chance(40), oauth);
      break;
    }
    case EAction::kDuplicateTicket: {
      const int sink = Pick(kTicketSinks);
      const int site = PickSite(kTicketRole);
      Ticket(sink, site, L"//", true, false);
      Ticket(sink, site, Chance(50) ? L"" : L"/", Chance(50), false);
      break;
    }
    case EAction::kSupport:
      Support(Pick(kTicketSinks), Chance(5) ? kNoUrl : PickSite(kSupportRole));
      break;
    case EAction::kCancel: {
      const int roll = Pick(100);
      const int type = roll < 45   ? KXSSO_REQUEST_TICKET
                       : roll < 90 ? KXSSO_REQUEST_SUPPORT
                                   : (roll % 2 ? 0 : 3);
      Cancel(Pick(kTicketSinks), type);
      break;
    }
    case EAction::kSiteType:
      SiteType(Pick(kCheckSinks), Chance(6) ? kNoUrl : PickSite(kSiteTypeRole));
      break;
    case EAction::kUnit:
      Unit();
      break;
    case EAction::kCaption: {
      ++m_calls;
      const bool null = Chance(30);
      const BOOL returned = m_module.SetDlgCaption(null ? nullptr : L"Sign in (stress)");
      if (returned != (null ? FALSE : TRUE)) m_oracle.Fail("KXSSOSetDlgCaption returned the wrong value");
      break;
    }
    case EAction::kIdentity:
      Identity(Pick(kCheckSinks), PickSite(kIdentityRole), Chance(25));
      break;
    case EAction::kProvider:
      Provider(Pick(kThirdPartySinks), Pick(3), PickSite(kProviderRole));
      break;
    case EAction::kCloseDialog:
      CloseDialog();
      break;
    case EAction::kFault:
      ScriptSupportFault(PickSite(kSupportRole));
      break;
    case EAction::kWait:
      PumpForCallback(static_cast<DWORD>(100 + Pick(400)));
      break;
    case EAction::kCount:
      break;
  }
}

void CRandomHost::Ticket(int sink, int site, const std::wstring& suffix, bool force, bool oauth) {
  std::wstring url;
  if (site >= 0) url = m_oracle.Sites()[static_cast<size_t>(site)].Url() + suffix;
  // A host that would change the URL's meaning: the module must not sign in there.
  if (site == kUnusableUrl) url = L"https://localhost@127.0.0.1:1/direct-unusable";
  ++m_calls;
  void* data = m_oracle.Accept(ERequestKind::kTicket, sink, site, url, oauth);
  const BOOL returned = m_module.GetSSOTicket(m_ticketSinks[static_cast<size_t>(sink)].get(), nullptr,
                                              site == kNoUrl ? nullptr : url.c_str(), force, oauth, data);
  if (!returned) m_oracle.Fail("KXGetSSOTicket returned FALSE");
}

void CRandomHost::Support(int sink, int site) {
  const std::wstring url = site >= 0 ? m_oracle.Sites()[static_cast<size_t>(site)].Url() : std::wstring();
  ++m_calls;
  void* data = m_oracle.Accept(ERequestKind::kSupport, sink, site, url, false);
  const BOOL returned = m_module.IsSupportSSO(m_ticketSinks[static_cast<size_t>(sink)].get(), nullptr,
                                              site == kNoUrl ? nullptr : url.c_str(), data);
  if (!returned) m_oracle.Fail("KXIsSupportSSO returned FALSE");
}

void CRandomHost::Cancel(int sink, int type) {
  ++m_calls;
  m_oracle.BeforeCancel(sink, type);
  const BOOL returned = m_module.Cancel(m_ticketSinks[static_cast<size_t>(sink)].get(), type);
  m_oracle.AfterCancel(sink, type, returned);
}

void CRandomHost::SiteType(int sink, int site) {
  const bool starts = !m_oracle.SiteTypeRunning() && site >= 0;
  if (!m_oracle.SiteTypeRunning()) DropSiteTypeFault();
  if (starts && m_depth == 0 && m_oracle.Sites()[static_cast<size_t>(site)].faulty && Chance(60))
    ScriptSiteTypeFault();
  std::wstring url;
  if (site >= 0) url = m_oracle.Sites()[static_cast<size_t>(site)].Url();
  if (site == kNoUrl && Chance(50)) url = L"https://localhost";  // a host and no site name
  ++m_calls;
  const BOOL returned = m_module.CheckSiteType(m_checkSinks[static_cast<size_t>(sink)].get(),
                                               url.empty() ? nullptr : url.c_str());
  m_oracle.SiteTypeCall(sink, site, returned);
}

void CRandomHost::Unit() {
  ++m_calls;
  m_oracle.BeforeUnit();
  if (!m_module.Unit()) m_oracle.Fail("KXSSOUnit returned FALSE");
}

void CRandomHost::Identity(int sink, int site, bool oauth) {
  const std::wstring url = m_oracle.Sites()[static_cast<size_t>(site)].Url();
  ++m_calls;
  m_oracle.BeforeDirectLogin(ERequestKind::kIdentity, sink, site, oauth);
  m_module.CheckZJTicket(m_checkSinks[static_cast<size_t>(sink)].get(), nullptr, url.c_str(),
                         Chance(50) ? L"alice@tavro.example" : nullptr, oauth);
  m_oracle.AfterDirectLogin();
}

void CRandomHost::Provider(int sink, int clientType, int site) {
  const std::wstring url = m_oracle.Sites()[static_cast<size_t>(site)].Url();
  ++m_calls;
  m_oracle.BeforeDirectLogin(ERequestKind::kThirdParty, sink, site, true);
  m_module.GetThirdPartyOAuthToken(m_thirdPartySinks[static_cast<size_t>(sink)].get(), nullptr, clientType,
                                   url.c_str());
  m_oracle.AfterDirectLogin();
}

bool CRandomHost::CloseDialog() {
  const HWND dialog = m_module.VisibleDialog();
  if (dialog == nullptr) return false;
  m_oracle.DialogClosed();
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  return true;
}

void CRandomHost::ScriptSupportFault(int site) {
  const SiteSpec& spec = m_oracle.Sites()[static_cast<size_t>(site)];
  if (!spec.faulty) return;
  static const char* const kFaults[] = {
      "\"delayMs\":700",
      "\"reply\":{\"status\":500,\"body\":\"\"}",
      "\"reply\":{\"status\":200,\"body\":\"not a reply\"}",
      "\"cut\":true",
      "\"cutAfterBytes\":12",
  };
  const std::string json =
      "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":" + JsonText(spec.name) +
      ",\"AT\":\"config\"}}," + kFaults[Pick(5)] + ",\"times\":" + std::to_string(1 + Pick(3)) + "}";
  const std::string id = AddScript(json);
  if (id.empty()) m_oracle.Fail("the site refused a script: " + json);
  m_scripts.push_back(id);
}

void CRandomHost::ScriptSiteTypeFault() {
  static const std::string kFaults[] = {
      "\"delayMs\":600",
      "\"reply\":{\"status\":500,\"body\":\"\"}",
      "\"reply\":{\"status\":200,\"body\":\"not xml\"}",
      std::string("\"reply\":{\"status\":200,\"body\":\"") + kFailedSiteType + "\"}",
      "\"cut\":true",
  };
  const std::string json =
      "{\"match\":{\"path\":\"/TVOService/XMLService\"}," + kFaults[Pick(5)] + ",\"times\":1}";
  m_siteTypeFault = AddScript(json);
  if (m_siteTypeFault.empty()) m_oracle.Fail("the site refused a script: " + json);
}

void CRandomHost::DropSiteTypeFault() {
  DeleteScript(m_siteTypeFault);
  m_siteTypeFault.clear();
}

void CRandomHost::DispatchPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      m_oracle.Fail("a WM_QUIT reached the host's loop");
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool CRandomHost::PumpForCallback(DWORD timeoutMs) {
  const size_t before = m_oracle.Callbacks();
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DispatchPending();
    if (m_oracle.Callbacks() != before) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    HANDLE event = m_module.event.Handle();
    ::MsgWaitForMultipleObjectsEx(1, &event, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

void CRandomHost::Relieve(int attempt) {
  ++m_step;
  Position("relief " + std::to_string(attempt));
  // First as a user would: close what asks for them. Then as a host that gives up.
  if (attempt % 3 != 2 && CloseDialog()) return;
  if (attempt % 3 == 2 || attempt > 6) {
    for (int sink = 0; sink < kTicketSinks; ++sink) {
      if (m_oracle.OpenQueuedOf(sink, ERequestKind::kTicket) > 0) Cancel(sink, KXSSO_REQUEST_TICKET);
      if (m_oracle.OpenQueuedOf(sink, ERequestKind::kSupport) > 0) Cancel(sink, KXSSO_REQUEST_SUPPORT);
    }
    return;
  }
  if (m_oracle.DirectLoginOpen() || m_oracle.SiteTypeRunning()) Unit();
}

void CRandomHost::Throttle() {
  int attempt = 0;
  while (m_oracle.OpenQueued() > kMaxOpen) {
    if (!PumpForCallback(kThrottleWaitMs)) Relieve(attempt++);
  }
}

void CRandomHost::Drain() {
  const ULONGLONG deadline = ::GetTickCount64() + kDrainMs;
  int attempt = 0;
  while ((m_oracle.OpenQueued() > 0 || m_oracle.DirectLoginOpen() || m_oracle.SiteTypeRunning()) &&
         ::GetTickCount64() < deadline) {
    ++m_step;
    Position("drain");
    if (!PumpForCallback(kThrottleWaitMs * 2)) Relieve(attempt++);
  }
  ++m_step;
  Position("final cancels and KXSSOUnit");
  for (int sink = 0; sink < kTicketSinks; ++sink) {
    Cancel(sink, KXSSO_REQUEST_TICKET);
    Cancel(sink, KXSSO_REQUEST_SUPPORT);
  }
  Unit();
  m_oracle.CheckAllAnswered();
  ++m_step;
  Position("quiet after the end");
  const ULONGLONG quiet = ::GetTickCount64() + kQuietMs;
  while (::GetTickCount64() < quiet) PumpForCallback(static_cast<DWORD>(quiet - ::GetTickCount64()) + 1);
}

void CRandomHost::Run(size_t calls) {
  m_budget = calls;
  while (m_calls < calls) {
    Step(0);
    DispatchPending();
    Throttle();
  }
  Drain();
}

}  // namespace kx::test::stress
