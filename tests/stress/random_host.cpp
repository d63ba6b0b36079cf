/*
 * Drives the sign-in module with a seeded random mix of calls, as a host program with several
 * windows and sinks would, while an oracle checks the answers. Run draws weighted actions until
 * the call budget is spent, dispatches messages after each one and waits while too many requests
 * are open; Drain then waits for the rest and ends with cancels and KXSSOUnit. The sinks check the
 * thread, tell the oracle and may make further calls from inside the callback, and a timer does so
 * while the module pumps. m_depth, m_calls and m_holdCalls limit these nested calls, and
 * m_inExport and m_inModuleMessage tell whose message loop is running.
 */
#include "stress/random_host.h"

#include <cstdio>
#include <utility>

#include "e2e/site_control.h"
#include "stress/site_scripts.h"

namespace kx::test::stress {
namespace {

constexpr int kTicketSinks = 3;
constexpr int kCheckSinks = 2;
constexpr int kThirdPartySinks = 2;
// The main loop works at depth 0 and each reaction adds one. At depth 2 neither a callback nor the
// timer makes a further call, which bounds the recursion.
constexpr int kMaxDepth = 2;
// Requests open at once before the host waits for answers.
constexpr size_t kMaxOpen = 10;
// The time without a callback after which Throttle calls Relieve; Drain waits twice as long, 1600
// ms.
constexpr DWORD kThrottleWaitMs = 800;
// Bounds only the waiting loop of Drain: the final cancels, KXSSOUnit and the checks follow even
// when this time has run out.
constexpr DWORD kDrainMs = 45000;
// After the last cancel and KXSSOUnit: how long the host keeps dispatching to see that nothing comes.
constexpr DWORD kQuietMs = 500;
constexpr unsigned kTraceLevel = 2;

// Actions and their weights, in EAction order.
constexpr int kWeights[] = {26, 6, 14, 10, 8, 3, 3, 5, 3, 4, 5, 5, 6, 5, 4};
constexpr int kActions = static_cast<int>(sizeof(kWeights) / sizeof(kWeights[0]));
constexpr const char* kActionNames[] = {
    "ticket",         "duplicate ticket",    "support",        "cancel",       "site type",    "unit",
    "caption",        "identity login",      "provider login", "close dialog", "fault script", "wait",
    "replace window", "WebView2 start mode", "OAuth fault"};
// Compares the lengths of the two tables, not their order. A new action needs its weight and its
// name at the index of its EAction value, since Step casts the index to EAction and Do looks up
// the name by it.
static_assert(sizeof(kActionNames) / sizeof(kActionNames[0]) == kActions);
// The host's top-level windows that requests may name as parents.
constexpr int kHostWindows = 3;
// The host's timer, which fires inside the module's pumps too; calls made from it in one pump.
constexpr UINT kHostTimerMs = 30;
constexpr int kMaxNestedCalls = 2;
// A login whose visible dialog went with its owner is answered as closed by then.
constexpr DWORD kClosedAnswerMs = 4000;
// How long a failing check still waits, to tell a late answer from a missing one.
constexpr DWORD kLateClosedAnswerMs = 15000;
// A login that was just answered closes its dialog on the module's next tick (every 100 ms): the
// host lets a few go by before it takes a visible dialog for one that waits for the user.
constexpr DWORD kDialogSettleMs = 300;
// A direct login whose call returned this long ago and that shows no dialog is never answered.
constexpr DWORD kDirectAnswerMs = 12000;
constexpr wchar_t kParentClass[] = L"KxStressParent";
constexpr wchar_t kTimerClass[] = L"KxStressTimer";

// Replaces each UTF-16 unit outside ASCII with one question mark, so the result has as many
// characters as the input.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Adds the quotes but escapes nothing, so the text must hold no quote, backslash or control
// character.
std::string JsonText(const std::wstring& text) { return "\"" + Narrow(text) + "\""; }

// The text keeps a backslash before each quote because ScriptSiteTypeFault puts it inside a JSON
// string; the site's JSON parser takes the backslashes away again.
constexpr char kFailedSiteType[] =
    "<?xml version=\\\"1.0\\\" encoding=\\\"UTF-8\\\"?><serv:message "
    "xmlns:serv=\\\"http://www.tavro.example/schemas/2002/06/service\\\" "
    "xmlns:ep=\\\"http://www.tavro.example/schemas/2002/06/service/ep\\\"><serv:header><serv:response>"
    "<serv:result>FAILURE</serv:result></serv:response></serv:header><serv:body><serv:bodyContent/>"
    "</serv:body></serv:message>";

// The window's user data holds the host. The null check covers a message that comes before the
// constructor has stored the pointer.
LRESULT CALLBACK TimerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    if (auto* host = reinterpret_cast<CRandomHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      host->OnHostTimer();
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterClasses() {
  // A static initializer runs once per process, so a second host does not register the same class
  // names again.
  static const bool registered = [] {
    WNDCLASSW parent{};
    parent.lpfnWndProc = ::DefWindowProcW;
    parent.hInstance = ::GetModuleHandleW(nullptr);
    parent.lpszClassName = kParentClass;
    ::RegisterClassW(&parent);
    WNDCLASSW timer{};
    timer.lpfnWndProc = TimerWindowProc;
    timer.hInstance = ::GetModuleHandleW(nullptr);
    timer.lpszClassName = kTimerClass;
    ::RegisterClassW(&timer);
    return true;
  }();
  (void)registered;
}

// A hidden top-level window of the host, the kind that a plug-in passes as the dialog's owner.
HWND MakeParentWindow(int number) {
  const std::wstring title = L"stress host window " + std::to_wstring(number);
  return ::CreateWindowExW(0, kParentClass, title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// Counts the calls under way, so that the host's timer knows whose pump dispatches it.
class CInside {
 public:
  // The count falls again on every way out of the scope. Scopes of nested calls add up, so the
  // count reaches zero only when the outermost one has ended.
  explicit CInside(int& count) : m_count(count) { ++m_count; }
  ~CInside() { --m_count; }
  CInside(const CInside&) = delete;
  CInside& operator=(const CInside&) = delete;

 private:
  int& m_count;
};

}  // namespace

// The oracle hears of the answer before OnCallback runs, because OnCallback may start new requests
// from in here, and those have to be judged against the state after this answer. The other sink
// methods keep the same order.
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
  // A missing record or member is reported, and the answer still goes to the oracle with empty
  // texts, so that the callback itself is not lost to its bookkeeping.
  if (info == nullptr || !info->userName || !info->siteFullUrl || !info->accessToken || !info->oauthData) {
    m_host.Oracle().Fail("OnGetThirdPartyOAuthToken with a NULL record or member");
    m_host.Oracle().OnThirdParty(m_index, dwResult, L"", L"");
  } else {
    m_host.Oracle().OnThirdParty(m_index, dwResult, info->userName, info->accessToken);
  }
  m_host.OnCallback(ERequestKind::kThirdParty, m_index, -1);
}

// Has to run on the thread that will call Run and dispatch the messages: its id is kept here, and
// CheckThread compares each callback's thread with it.
CRandomHost::CRandomHost(CSignInHost& module, COracle& oracle, CWatchdog& watchdog, uint64_t seed)
    : m_module(module),
      m_oracle(oracle),
      m_watchdog(watchdog),
      m_rng(seed),
      m_reactionRng(seed ^ 0x9E3779B97F4A7C15ULL),
      m_thread(::GetCurrentThreadId()) {
  // The trace library beside the tests, which the module writes to as well.
  m_traceLibrary.Reset(::LoadLibraryW(L"tvotraceX64.dll"));
  // The trace is optional. Position tests m_traceLine before it writes, so the run works without
  // the library.
  if (m_traceLibrary)
    m_traceLine = reinterpret_cast<TraceLine>(
        reinterpret_cast<void*>(::GetProcAddress(m_traceLibrary.Get(), "TVOTRACERAWA")));
  // The module gets the sinks as raw pointers. Each sink is allocated on its own, so its address
  // stays the same while the vector grows.
  for (int i = 0; i < kTicketSinks; ++i)
    m_ticketSinks.push_back(std::make_unique<CStressTicketSink>(*this, i));
  for (int i = 0; i < kCheckSinks; ++i) m_checkSinks.push_back(std::make_unique<CStressCheckSink>(*this, i));
  for (int i = 0; i < kThirdPartySinks; ++i)
    m_thirdPartySinks.push_back(std::make_unique<CStressThirdPartySink>(*this, i));
  RegisterClasses();
  for (int i = 0; i < kHostWindows; ++i) {
    const int number = ++m_windowsMade;
    m_windows.push_back({MakeParentWindow(number), number});
  }
  // A message-only window gets WM_TIMER but is not shown and cannot be taken for a dialog or an
  // owner. The host pointer is stored before the timer starts, so that the first tick finds it.
  m_timerWindow = ::CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(m_timerWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetTimer(m_timerWindow, 1, kHostTimerMs, nullptr);
  ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", nullptr);
}

// Destroying the timer window first also ends its timer, so no tick calls into the host during the
// rest of the teardown. The scripts are deleted because one with repeats left could still change
// the replies to a later run.
CRandomHost::~CRandomHost() {
  ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", nullptr);
  ::DestroyWindow(m_timerWindow);
  for (const HostWindow& window : m_windows) ::DestroyWindow(window.hwnd);
  DropSiteTypeFault();
  for (const std::string& id : m_scripts) DeleteScript(id);
}

// Tells DispatchPending which messages are the host's own. A thread message has no window and
// therefore counts as the module's.
bool CRandomHost::IsHostWindow(HWND window) const {
  if (window == m_timerWindow) return true;
  for (const HostWindow& w : m_windows) {
    if (w.hwnd == window) return true;
  }
  return false;
}

HWND CRandomHost::PickParent() {
  // The exchange clears the preset parent, so that it holds for one request and later ones are
  // random again.
  if (m_nextParent != nullptr) return std::exchange(m_nextParent, nullptr);
  if (Chance(30)) return nullptr;
  return m_windows[static_cast<size_t>(Pick(kHostWindows))].hwnd;
}

void CRandomHost::OnHostTimer() {
  // Dispatched by the host's own loop: no pump of the module is under way.
  if (m_inExport == 0 && m_inModuleMessage == 0) {
    // The count starts again only when a tick arrives in the host's own loop. Ticks within one
    // long pump of the module therefore share the limit of kMaxNestedCalls.
    m_nestedCalls = 0;
    return;
  }
  // Inside an export call or a module message that pumps: mostly the WebView2 start.
  if (m_nestedCalls >= kMaxNestedCalls || m_depth >= kMaxDepth || m_calls >= m_budget || m_holdCalls) return;
  const CInside reacting(m_reacting);
  if (!Chance(35)) return;
  ++m_nestedCalls;
  // Keeps the actions that Step bars from callbacks out of this nested step too, and brings
  // callbacks that arrive during it closer to kMaxDepth.
  ++m_depth;
  if (Chance(70)) {
    DirectLogin(m_depth);
  } else {
    Step(m_depth);
  }
  --m_depth;
}

// The module has to call back on the thread that built the host. The check comes first in each
// sink method, before the oracle's state is touched.
void CRandomHost::CheckThread(const char* callback) {
  if (::GetCurrentThreadId() != m_thread) m_oracle.Fail(std::string(callback) + " on another thread");
}

// Called before the action runs, so that a failure or a hang inside it is reported with its step
// number and name.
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

// At least one site must have the role: with none, the list would be empty and there would be
// nothing to index.
int CRandomHost::PickSite(unsigned role) {
  std::vector<int> sites;
  const auto& all = m_oracle.Sites();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].roles & role) sites.push_back(static_cast<int>(i));
  }
  return sites[static_cast<size_t>(Pick(static_cast<int>(sites.size())))];
}

int CRandomHost::PickSite(unsigned role, bool webView2) {
  std::vector<int> sites;
  const auto& all = m_oracle.Sites();
  for (size_t i = 0; i < all.size(); ++i) {
    // The mask matches a site that has at least one of the given roles, not necessarily all of
    // them.
    if ((all[i].roles & role) && all[i].webView2 == webView2) sites.push_back(static_cast<int>(i));
  }
  // Without a site of the wanted kind the role alone decides, so a caller must not rely on the
  // webView2 value of the result.
  if (sites.empty()) return PickSite(role);
  return sites[static_cast<size_t>(Pick(static_cast<int>(sites.size())))];
}

void CRandomHost::OnCallback(ERequestKind kind, int sink, int) {
  ::SetEvent(m_module.event.Handle());
  // The event is set before this test, so a waiting PumpForCallback wakes even when the host does
  // not react. Once the budget is spent no reaction adds work, which lets Drain come to an end.
  if (m_depth >= kMaxDepth || m_calls >= m_budget || m_holdCalls) return;
  const CInside reacting(m_reacting);
  // A callback may call any export, also the one whose result it receives.
  if (Chance(25)) {
    ++m_depth;
    Step(m_depth);
    --m_depth;
  } else if (Chance(8)) {
    // Reached in 8 of the remaining 75 percent, so about 6 percent of the callbacks call the same
    // export again with the same sink. The raised depth also keeps SiteType from scripting a fault
    // from in here.
    ++m_depth;
    Position("again from inside a callback");
    // Identity and third-party answers match none of these three lines, so for them this branch
    // makes no call.
    if (kind == ERequestKind::kTicket) Ticket(sink, PickSite(kTicketRole), L"", Chance(50), false);
    if (kind == ERequestKind::kSupport) Support(sink, PickSite(kSupportRole));
    if (kind == ERequestKind::kSiteType) SiteType(sink, PickSite(kSiteTypeRole));
    --m_depth;
  }
}

void CRandomHost::Step(int depth) {
  int total = 0;
  for (const int w : kWeights) total += w;
  // The weights add up to 107. A roll of 30 passes the 26 of the ticket, leaves 4, and stops at
  // the duplicate ticket, whose weight is 6.
  int roll = Pick(total);
  int action = 0;
  while (roll >= kWeights[action]) roll -= kWeights[action++];
  const EAction chosen = static_cast<EAction>(action);
  // Host-side actions that wait, talk to the site or destroy windows stay out of callbacks.
  if (depth > 0 &&
      (chosen == EAction::kWait || chosen == EAction::kFault || chosen == EAction::kCloseDialog ||
       chosen == EAction::kWindow || chosen == EAction::kOAuthFault)) {
    // The replacement keeps the step useful instead of dropping it. The five barred actions weigh
    // 24 together, so inside a callback a ticket comes up for 50 of 107 rolls instead of 26.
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
      // Rolls 0 to 3 pass no URL, 4 to 6 the unusable one, and the rest a real site. Both special
      // values are negative, which is what the tests for site >= 0 rely on.
      const int site = roll < 4 ? kNoUrl : roll < 7 ? kUnusableUrl : PickSite(kTicketRole);
      const bool oauth = site >= 0 && Chance(12);
      Ticket(Pick(kTicketSinks), site, Chance(20) ? L"/" : L"", Chance(40), oauth);
      break;
    }
    case EAction::kDuplicateTicket: {
      const int sink = Pick(kTicketSinks);
      const int site = PickSite(kTicketRole);
      // Both requests use one sink and one site, and their URLs differ only in the number of
      // trailing slashes. The second follows at once, normally while the first is still open.
      Ticket(sink, site, L"//", true, false);
      Ticket(sink, site, Chance(50) ? L"" : L"/", Chance(50), false);
      break;
    }
    case EAction::kSupport:
      Support(Pick(kTicketSinks), Chance(5) ? kNoUrl : PickSite(kSupportRole));
      break;
    case EAction::kCancel: {
      const int roll = Pick(100);
      // Rolls below 45 cancel tickets and those below 90 support queries. The last tenth passes a
      // bare number: 93 is odd and gives 0, 94 gives 3.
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
      const CInside inside(m_inExport);
      const BOOL returned = m_module.SetDlgCaption(null ? nullptr : L"Sign in (stress)");
      // A null caption has to be refused with FALSE and a text accepted with TRUE.
      if (returned != (null ? FALSE : TRUE)) m_oracle.Fail("KXSSOSetDlgCaption returned the wrong value");
      break;
    }
    case EAction::kIdentity:
      Identity(Pick(kCheckSinks), PickSite(kIdentityRole), Chance(25));
      break;
    case EAction::kProvider:
      Provider(Pick(kThirdPartySinks), Pick(3), PickSite(kProviderRole));
      break;
    case EAction::kWindow:
      ReplaceWindow();
      break;
    case EAction::kStartMode:
      SetStartMode();
      break;
    case EAction::kOAuthFault:
      ScriptOAuthFault();
      break;
    case EAction::kCloseDialog:
      CloseDialog();
      break;
    case EAction::kFault:
      ScriptSupportFault(PickSite(kSupportRole));
      break;
    case EAction::kWait:
      // Lasts 100 to 499 ms, but ends early at the first callback.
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
  const HWND parent = PickParent();
  m_lastLoginParent = parent;
  // The request is registered before the call, because its answer may arrive while the call is
  // still running. The returned pointer goes through the module as lpData and comes back with the
  // callback, where the oracle gets it.
  void* data = m_oracle.Accept(ERequestKind::kTicket, sink, site, url, oauth, parent);
  const CInside inside(m_inExport);
  const BOOL returned = m_module.GetSSOTicket(m_ticketSinks[static_cast<size_t>(sink)].get(), parent,
                                              site == kNoUrl ? nullptr : url.c_str(), force, oauth, data);
  // TRUE is expected for a missing or unusable URL as well, so such a request has to fail through
  // its callback and not through the return value.
  if (!returned) m_oracle.Fail("KXGetSSOTicket returned FALSE");
}

void CRandomHost::Support(int sink, int site) {
  const std::wstring url = site >= 0 ? m_oracle.Sites()[static_cast<size_t>(site)].Url() : std::wstring();
  ++m_calls;
  const HWND parent = PickParent();
  void* data = m_oracle.Accept(ERequestKind::kSupport, sink, site, url, false, parent);
  const CInside inside(m_inExport);
  const BOOL returned = m_module.IsSupportSSO(m_ticketSinks[static_cast<size_t>(sink)].get(), parent,
                                              site == kNoUrl ? nullptr : url.c_str(), data);
  if (!returned) m_oracle.Fail("KXIsSupportSSO returned FALSE");
}

void CRandomHost::Cancel(int sink, int type) {
  ++m_calls;
  m_oracle.BeforeCancel(sink, type);
  BOOL returned = FALSE;
  {
    // The inner scope ends the count with the export call itself, so the oracle's check afterwards
    // no longer counts as time inside the module.
    const CInside inside(m_inExport);
    returned = m_module.Cancel(m_ticketSinks[static_cast<size_t>(sink)].get(), type);
  }
  m_oracle.AfterCancel(sink, type, returned);
}

void CRandomHost::SiteType(int sink, int site) {
  const bool starts = !m_oracle.SiteTypeRunning() && site >= 0;
  // With no query running, a fault left over from an earlier call is removed, so that it cannot
  // hit the query about to start.
  if (!m_oracle.SiteTypeRunning()) DropSiteTypeFault();
  const bool script = m_depth == 0 && Chance(60);
  // The script matches the service path and names no site, so it would hit whichever query comes
  // next. It is therefore added only when this call starts a query of its own and its site is one
  // whose failure is expected.
  if (starts && script && m_oracle.Sites()[static_cast<size_t>(site)].faulty) ScriptSiteTypeFault();
  std::wstring url;
  if (site >= 0) url = m_oracle.Sites()[static_cast<size_t>(site)].Url();
  if (site == kNoUrl && Chance(50)) url = L"https://localhost";  // a host and no site name
  ++m_calls;
  BOOL returned = FALSE;
  {
    const CInside inside(m_inExport);
    returned = m_module.CheckSiteType(m_checkSinks[static_cast<size_t>(sink)].get(),
                                      url.empty() ? nullptr : url.c_str());
  }
  m_oracle.SiteTypeCall(sink, site, returned);
}

void CRandomHost::Unit() {
  ++m_calls;
  // Told before the call, because KXSSOUnit ends work that is under way and the oracle has to
  // expect that while the call still runs.
  m_oracle.BeforeUnit();
  const CInside inside(m_inExport);
  if (!m_module.Unit()) m_oracle.Fail("KXSSOUnit returned FALSE");
}

// The start that never reports costs the dialog's 10 s wait: only now and then, for one call made
// here, so that it ends with the call.
class CNeverStart {
 public:
  CNeverStart(bool on, const std::wstring& mode) : m_on(on), m_mode(mode) {
    if (m_on) ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", L"never");
  }
  ~CNeverStart() {
    // A null value removes the variable, which is how the empty mode, the normal start, is
    // restored.
    if (m_on) ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", m_mode.empty() ? nullptr : m_mode.c_str());
  }
  CNeverStart(const CNeverStart&) = delete;
  CNeverStart& operator=(const CNeverStart&) = delete;
  bool On() const { return m_on; }

 private:
  bool m_on;
  std::wstring m_mode;
};

void CRandomHost::NoteDirectLogin(size_t index, bool never) {
  std::string note;
  // Identity and Provider call this before they count their own export call, so a count above zero
  // here means an outer call. A note can read "made while the module pumped, WebView2 start
  // fail:300".
  if (m_inModuleMessage > 0 || m_inExport > 0) note = "made while the module pumped";
  if (!m_startMode.empty() || never) {
    const std::wstring mode = never ? L"never" : m_startMode;
    note += (note.empty() ? "" : ", ") + std::string("WebView2 start ") + Narrow(mode);
  }
  if (!note.empty()) m_oracle.Note(index, note);
}

void CRandomHost::Identity(int sink, int site, bool oauth) {
  const SiteSpec& spec = m_oracle.Sites()[static_cast<size_t>(site)];
  const std::wstring url = spec.Url();
  ++m_calls;
  const HWND parent = PickParent();
  m_lastLoginParent = parent;
  // Lives until the method returns, so the setting covers the whole export call. It is limited to
  // WebView2 sites at depth 0, as the long wait would otherwise pile up in nested calls.
  const CNeverStart never(spec.webView2 && m_depth == 0 && Chance(4), m_startMode);
  const size_t index = m_oracle.BeforeDirectLogin(ERequestKind::kIdentity, sink, site, oauth, parent);
  NoteDirectLogin(index, never.On());
  {
    const CInside inside(m_inExport);
    m_module.CheckZJTicket(m_checkSinks[static_cast<size_t>(sink)].get(), parent, url.c_str(),
                           Chance(50) ? L"alice@tavro.example" : nullptr, oauth);
  }
  // The time allowed for an answer counts from here and not from the start of the call, since the
  // call itself may take seconds when the WebView2 start fails.
  m_oracle.AfterDirectLogin(index);
}

void CRandomHost::Provider(int sink, int clientType, int site) {
  const SiteSpec& spec = m_oracle.Sites()[static_cast<size_t>(site)];
  const std::wstring url = spec.Url();
  ++m_calls;
  const HWND parent = PickParent();
  m_lastLoginParent = parent;
  const CNeverStart never(spec.webView2 && m_depth == 0 && Chance(4), m_startMode);
  const size_t index = m_oracle.BeforeDirectLogin(ERequestKind::kThirdParty, sink, site, true, parent);
  NoteDirectLogin(index, never.On());
  {
    const CInside inside(m_inExport);
    m_module.GetThirdPartyOAuthToken(m_thirdPartySinks[static_cast<size_t>(sink)].get(), parent, clientType,
                                     url.c_str());
  }
  m_oracle.AfterDirectLogin(index);
}

void CRandomHost::DirectLogin(int depth) {
  ++m_step;
  Position(std::string("direct login from the host's timer") + (depth ? " inside the module's pump" : ""));
  const bool identity = Chance(65);
  const ERequestKind kind = identity ? ERequestKind::kIdentity : ERequestKind::kThirdParty;
  const int sinks = identity ? kCheckSinks : kThirdPartySinks;
  // A sink without a login of its own running, so that each answer names its login.
  int sink = Pick(sinks);
  // Tries each sink at most once. With two sinks and a first pick of 1 it tests 1, then 0; if both
  // are busy it is back at 1 and that one is used anyway.
  for (int i = 0; i < sinks && m_oracle.DirectLoginOpenOf(kind, sink); ++i) sink = (sink + 1) % sinks;
  const int site = PickSite(identity ? kIdentityRole : kProviderRole, Chance(60));
  if (identity) {
    Identity(sink, site, Chance(25));
  } else {
    Provider(sink, Pick(3), site);
  }
}

bool CRandomHost::CloseDialog() {
  const HWND dialog = m_module.VisibleDialog();
  if (dialog == nullptr) return false;
  // The oracle has to expect an answer closed by the user before the dialog sees the message.
  // WM_CLOSE is posted, so the dialog handles it in a later pump and not inside this method; true
  // means only that a dialog was visible.
  m_oracle.DialogClosed();
  ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  return true;
}

void CRandomHost::ScriptSupportFault(int site) {
  const SiteSpec& spec = m_oracle.Sites()[static_cast<size_t>(site)];
  if (!spec.faulty) {
    // A slow reply changes no verdict: the query is still under way when other things happen.
    if (spec.oauth) return;
    // The reply is 1000 to 2999 ms late, for the next one to three queries about this site.
    const std::string json =
        "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":" + JsonText(spec.name) +
        ",\"AT\":\"config\"}},\"delayMs\":" + std::to_string(1000 + Pick(2000)) +
        ",\"times\":" + std::to_string(1 + Pick(3)) + "}";
    const std::string id = AddScript(json);
    if (id.empty()) m_oracle.Fail("the site refused a script: " + json);
    m_scripts.push_back(id);
    return;
  }
  // Each entry is a piece of the script's JSON that goes between "match" and "times". The index
  // below is drawn with Pick(5), so that number has to follow the length of this table.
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

// Returns the first site without OAuth whose name starts with the profile and a hyphen, or -1. The
// hyphen is part of the comparison: "form" finds "form-a" but not "formal-a".
int CRandomHost::ProfileSite(const std::wstring& profile, unsigned role, bool webView2) const {
  const auto& sites = m_oracle.Sites();
  for (size_t i = 0; i < sites.size(); ++i) {
    if ((sites[i].roles & role) && sites[i].webView2 == webView2 && !sites[i].oauth &&
        sites[i].name.compare(0, profile.size() + 1, profile + L"-") == 0)
      return static_cast<int>(i);
  }
  return -1;
}

void CRandomHost::KeepDialogForAnotherParent() {
  // A login page that fails keeps its dialog, owned by the first request's parent; a login that
  // waits for the user then shows in it for a request with another parent.
  const bool webView2 = Chance(50);
  const int failing = ProfileSite(L"unauthorized", kTicketRole, webView2);
  const int waiting = ProfileSite(L"form", kTicketRole | kIdentityRole, webView2);
  if (failing < 0 || waiting < 0) return;
  const size_t first = static_cast<size_t>(Pick(kHostWindows));
  m_nextParent = m_windows[first].hwnd;
  Ticket(Pick(kTicketSinks), failing, L"", true, false);
  // The next window in the ring is sure to differ from the first: after window 2 comes 3 % 3,
  // window 0.
  m_nextParent = m_windows[(first + 1) % kHostWindows].hwnd;
  if (Chance(30)) {
    Identity(Pick(kCheckSinks), waiting, false);
  } else {
    Ticket(Pick(kTicketSinks), waiting, L"", true, false);
  }
  m_nextParent = nullptr;
  const ULONGLONG deadline = ::GetTickCount64() + kClosedAnswerMs;
  while (m_module.VisibleDialog() == nullptr && ::GetTickCount64() < deadline)
    PumpForCallback(static_cast<DWORD>(deadline - ::GetTickCount64()) + 1);
}

void CRandomHost::ReplaceWindow() {
  if (Chance(50)) KeepDialogForAnotherParent();
  // Gives a login that was just answered time to close its dialog; otherwise a dialog already on
  // its way out would be taken for one that waits for the user.
  PumpFor(kDialogSettleMs);
  const HWND dialog = m_module.VisibleDialog();
  const HWND owner = dialog != nullptr ? ::GetWindow(dialog, GW_OWNER) : nullptr;
  size_t target = static_cast<size_t>(Pick(kHostWindows));
  // Drawn whether or not there is an owner, so the timing of a dialog does not change how many
  // random numbers this step uses up here.
  const bool preferOwner = Chance(60);
  if (owner != nullptr && preferOwner) {
    for (size_t i = 0; i < m_windows.size(); ++i) {
      if (m_windows[i].hwnd == owner) target = i;
    }
  }
  HostWindow& window = m_windows[target];
  const bool ownsDialog = owner != nullptr && owner == window.hwnd;
  const bool latest = window.hwnd == m_lastLoginParent;
  const std::string what = "window " + std::to_string(window.number) +
                           (ownsDialog ? ", the owner of the visible dialog," : "") +
                           (latest ? " and the parent of the latest login request"
                                   : " and not the parent of "
                                     "the latest login request");
  Position("replace " + what);
  // Read before the window goes, as the answer may arrive as early as inside DestroyWindow.
  const size_t closedBefore = m_oracle.ClosedAnswers();
  m_oracle.WindowDestroyed(window.hwnd);
  // Windows may reuse the handle value for a later window, which would then pass for the parent of
  // the latest login.
  if (m_lastLoginParent == window.hwnd) m_lastLoginParent = nullptr;
  ::DestroyWindow(window.hwnd);
  window.number = ++m_windowsMade;
  // The new window takes the old one's place in the vector, so there are still kHostWindows
  // entries for PickParent to index.
  window.hwnd = MakeParentWindow(window.number);
  if (!ownsDialog) return;
  // The login that waited for the user in that dialog is answered as closed, and the queue goes on.
  // No call meanwhile, so that no KXSSOUnit or cancel ends it first.
  m_holdCalls = true;
  const ULONGLONG destroyed = ::GetTickCount64();
  const size_t callbacksBefore = m_oracle.Callbacks();
  const auto waitForClosedAnswer = [&](DWORD ms) {
    // Both waits count from the destruction. When the first has used up its 4 s, the second with
    // 15 s adds about 11 s more, not 15.
    const ULONGLONG deadline = destroyed + ms;
    while (m_oracle.ClosedAnswers() == closedBefore && ::GetTickCount64() < deadline)
      PumpForCallback(static_cast<DWORD>(deadline - ::GetTickCount64()) + 1);
    return m_oracle.ClosedAnswers() != closedBefore;
  };
  if (!waitForClosedAnswer(kClosedAnswerMs)) {
    // What came instead, and whether the answer was late or missing, tells the fault.
    const size_t others = m_oracle.Callbacks() - callbacksBefore;
    const bool late = waitForClosedAnswer(kLateClosedAnswerMs);
    m_oracle.Fail("no answer closed by the user (106, 108) within " + std::to_string(kClosedAnswerMs / 1000) +
                  " s for the login whose visible dialog went with " + what + " (" + std::to_string(others) +
                  " other callbacks meanwhile; " +
                  (late ? "it came after " + std::to_string(::GetTickCount64() - destroyed) + " ms"
                        : "none within " + std::to_string(kLateClosedAnswerMs / 1000) + " s") +
                  ")");
  }
  // Has to be reached on every path after the flag was set: while it is set, neither callbacks nor
  // the timer make calls.
  m_holdCalls = false;
}

void CRandomHost::SetStartMode() {
  const int roll = Pick(100);
  if (roll < 35) {
    m_startMode.clear();
  } else if (roll < 55) {
    m_startMode = L"fail";
  } else {
    // Gives "fail:200" to "fail:1500" in steps of 100. The mode stays in force for later logins
    // until this action sets another or the host is destroyed.
    m_startMode = L"fail:" + std::to_wstring(200 + 100 * Pick(14));
  }
  ::SetEnvironmentVariableW(L"KX_WEBVIEW2_START", m_startMode.empty() ? nullptr : m_startMode.c_str());
  if (m_startMode.empty() || !Chance(50)) return;
  // A slow support query under way, another queued behind it, and a WebView2 login whose start
  // fails meanwhile: each reply must still reach its own site's requests only.
  const int slow = PickSite(kSupportRole, Chance(50));
  if (m_oracle.Sites()[static_cast<size_t>(slow)].oauth) return;
  const std::string json = "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":" +
                           JsonText(m_oracle.Sites()[static_cast<size_t>(slow)].name) +
                           ",\"AT\":\"config\"}},\"delayMs\":" + std::to_string(1500 + Pick(1500)) +
                           ",\"times\":1}";
  const std::string id = AddScript(json);
  if (id.empty()) m_oracle.Fail("the site refused a script: " + json);
  m_scripts.push_back(id);
  Support(Pick(kTicketSinks), slow);
  Support(Pick(kTicketSinks), PickSite(kSupportRole));
  Ticket(Pick(kTicketSinks), PickSite(kTicketRole, true), L"", true, false);
}

void CRandomHost::ScriptOAuthFault() {
  int site = -1;
  const auto& sites = m_oracle.Sites();
  for (size_t i = 0; i < sites.size(); ++i) {
    if (sites[i].oauth) site = static_cast<int>(i);
  }
  if (site < 0) return;
  const SiteSpec& spec = sites[static_cast<size_t>(site)];
  // What the next refresh gets: refused, late or cut; else the site's own grant.
  const int roll = Pick(100);
  // Stays empty for rolls from 70 up, so the site answers the refresh itself: 70 to 84 cut the
  // repeated support query instead, and 85 to 99 add no script at all.
  std::string refresh;
  if (roll < 40) {
    refresh =
        "\"reply\":{\"status\":400,\"body\":\"{\\\"error\\\":\\\"invalid_grant\\\",\\\"message\\\":"
        "\\\"The refresh token is not valid.\\\"}\"}";
  } else if (roll < 55) {
    refresh = "\"delayMs\":" + std::to_string(800 + Pick(1600));
  } else if (roll < 70) {
    refresh = "\"cut\":true";
  } else if (roll < 85) {
    // The first query gets its own page (the rejection), the one sent again after a good refresh
    // is cut: the newest script wins, and each applies once.
    const std::string match =
        "{\"match\":{\"path\":\"/dispatcher/FederatedSSO.do\",\"query\":{\"siteurl\":" + JsonText(spec.name) +
        ",\"AT\":\"config\"}},";
    // The cut is added first and the 1 ms delay second. The first query therefore uses up the
    // newer delay script and still gets its real page, and the repeated query meets the cut.
    for (const char* what : {"\"cut\":true", "\"delayMs\":1"}) {
      const std::string json = match + what + ",\"times\":1}";
      const std::string id = AddScript(json);
      if (id.empty()) m_oracle.Fail("the site refused a script: " + json);
      m_scripts.push_back(id);
    }
  }
  if (!refresh.empty()) {
    const std::string json = "{\"match\":{\"path\":\"/authorization/oauth/token\"}," + refresh +
                             ",\"times\":" + std::to_string(1 + Pick(2)) + "}";
    const std::string id = AddScript(json);
    if (id.empty()) m_oracle.Fail("the site refused a script: " + json);
    m_scripts.push_back(id);
  }
  // The site rejects the stored token, which has not expired by its own time.
  if (Chance(80) && SiteControl(L"POST", L"/_kx/sites/" + spec.name + L"/expire-tokens", "{}") != 200)
    m_oracle.Fail("the site did not expire the tokens of " + Narrow(spec.name));
  if (Chance(80)) Support(Pick(kTicketSinks), site);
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
  // Kept apart from m_scripts, so that DropSiteTypeFault can take back this one script before the
  // next query starts.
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
    // The message is already off the queue, so after the report the loop simply goes on and the
    // run is not cut short.
    if (msg.message == WM_QUIT) {
      m_oracle.Fail("a WM_QUIT reached the host's loop");
      continue;
    }
    ::TranslateMessage(&msg);
    // The host's own messages are not counted. If they were, each timer tick from this loop would
    // look like one inside a pump of the module, and OnHostTimer would make calls from it.
    if (IsHostWindow(msg.hwnd)) {
      ::DispatchMessageW(&msg);
    } else {
      const CInside inside(m_inModuleMessage);
      ::DispatchMessageW(&msg);
    }
  }
}

bool CRandomHost::PumpForCallback(DWORD timeoutMs) {
  const size_t before = m_oracle.Callbacks();
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    DispatchPending();
    // Compared after dispatching and before the clock is read, so a callback that comes in the
    // last round still counts and even a timeout of 0 handles the waiting messages once.
    if (m_oracle.Callbacks() != before) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    // The wait ends on the event that OnCallback sets or on a message. MWMO_INPUTAVAILABLE makes
    // it return for messages already in the queue too, which would otherwise lie there until new
    // input came.
    HANDLE event = m_module.event.Handle();
    ::MsgWaitForMultipleObjectsEx(1, &event, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

// Callbacks do not end this wait: PumpForCallback returns at each one and is started again for the
// time that is left.
void CRandomHost::PumpFor(DWORD ms) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  while (::GetTickCount64() < end) PumpForCallback(static_cast<DWORD>(end - ::GetTickCount64()) + 1);
}

bool CRandomHost::ReportOverdueDirectLogin() {
  const size_t overdue = m_oracle.OverdueDirectLogin(kDirectAnswerMs);
  if (overdue == SIZE_MAX) return false;
  m_oracle.Fail("never answered: " + m_oracle.DescribeRequest(overdue) + ", whose call returned more than " +
                std::to_string(kDirectAnswerMs / 1000) + " s ago and which shows no dialog");
  return true;
}

void CRandomHost::Relieve(int attempt) {
  ++m_step;
  Position("relief " + std::to_string(attempt));
  // First as a user would: close what asks for them. Then as a host that gives up.
  if (attempt % 3 != 2 && CloseDialog()) return;
  // A direct login without an answer and without a dialog to close has been lost.
  if (ReportOverdueDirectLogin()) {
    Unit();
    return;
  }
  // Attempts 2 and 5 come here without trying to close a dialog. From 7 on, the cancels follow
  // whenever no dialog was there to close, so a request that shows none cannot hold up the run for
  // long.
  if (attempt % 3 == 2 || attempt > 6) {
    for (int sink = 0; sink < kTicketSinks; ++sink) {
      if (m_oracle.OpenQueuedOf(sink, ERequestKind::kTicket) > 0) Cancel(sink, KXSSO_REQUEST_TICKET);
      if (m_oracle.OpenQueuedOf(sink, ERequestKind::kSupport) > 0) Cancel(sink, KXSSO_REQUEST_SUPPORT);
    }
    return;
  }
  // A direct login gets its time to answer (above) before KXSSOUnit would end it unanswered.
  if (!m_oracle.DirectLoginOpen() && m_oracle.SiteTypeRunning()) Unit();
}

void CRandomHost::Throttle() {
  int attempt = 0;
  while (m_oracle.OpenQueued() > kMaxOpen) {
    // Only a full wait without a callback counts as an attempt. As long as answers keep coming,
    // the host just waits until at most kMaxOpen requests are left.
    if (!PumpForCallback(kThrottleWaitMs)) Relieve(attempt++);
  }
}

void CRandomHost::Drain() {
  const ULONGLONG deadline = ::GetTickCount64() + kDrainMs;
  int attempt = 0;
  // Run has spent the budget by now, so callbacks and the timer start nothing new and the open
  // work can only shrink. Relieve may still cancel or call KXSSOUnit.
  while ((m_oracle.OpenQueued() > 0 || m_oracle.DirectLoginOpen() || m_oracle.SiteTypeRunning()) &&
         ::GetTickCount64() < deadline) {
    ++m_step;
    Position("drain");
    if (!PumpForCallback(kThrottleWaitMs * 2)) Relieve(attempt++);
  }
  ++m_step;
  Position("final cancels and KXSSOUnit");
  // Has to come before KXSSOUnit, which ends a direct login without an answer and would hide a
  // missing one.
  m_oracle.CheckDirectLoginsAnswered();
  for (int sink = 0; sink < kTicketSinks; ++sink) {
    // Cancels are made even for sinks with nothing open, so the return value for an empty queue is
    // checked as well.
    Cancel(sink, KXSSO_REQUEST_TICKET);
    Cancel(sink, KXSSO_REQUEST_SUPPORT);
  }
  Unit();
  m_oracle.CheckAllAnswered();
  ++m_step;
  Position("quiet after the end");
  PumpFor(kQuietMs);
}

void CRandomHost::Run(size_t calls) {
  // Set before the first step, because callbacks and the timer compare m_calls with it. It is not
  // an exact count: a step may make several calls, as the duplicate ticket does, or none, as a
  // wait does.
  m_budget = calls;
  while (m_calls < calls) {
    Step(0);
    DispatchPending();
    Throttle();
  }
  Drain();
}

}  // namespace kx::test::stress
