// What a host may rely on, written down as it watches the module: every request that an export
// accepted, and every callback checked against it. The rules are those of kxsso.h: one callback per
// request (save the documented exceptions), none after the request's cancel or after KXSSOUnit
// ended it, each to its own callback object, and never with a ticket or a verdict of another site.
// A direct login is answered once unless KXSSOUnit ended it; a login whose parent or dialog window
// went counts as closed by the user; a site's refusal of the access token is never its verdict.
//
// Host thread only. The host tells the oracle of each call before it is made (callbacks may come
// inside it) and of its return; every callback goes to one of the On... members.
#pragma once

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kx::test::stress {

// What the random host uses a site for.
enum ESiteRole : unsigned {
  kTicketRole = 1,
  kSupportRole = 2,
  kSiteTypeRole = 4,
  kIdentityRole = 8,
  kProviderRole = 16,
};

// One site of the run and what its answers may be.
struct SiteSpec {
  unsigned roles = 0;
  std::wstring name;               // the site name, unique to the run
  std::wstring authority;          // "host:port" as the URL names it
  std::set<DWORD> ticketResults;   // what a ticket or identity-service login may end in (besides 106)
  std::set<DWORD> supportResults;  // what a support query may end in (besides 106)
  int siteType = 0;                // the type that the site-type query reads
  bool faulty = false;             // the run scripts failures for its queries
  bool webView2 = false;           // its logins use the WebView2 dialog
  bool oauth = false;              // the signed-in site: its queries carry the stored access token
  std::wstring Url() const { return L"https://" + authority + L"/" + name; }
};

enum class ERequestKind { kTicket, kSupport, kSiteType, kIdentity, kThirdParty };

// Site index of a request without a usable site.
constexpr int kNoUrl = -1;
constexpr int kUnusableUrl = -2;

class COracle {
 public:
  explicit COracle(std::vector<SiteSpec> sites) : m_sites(std::move(sites)) {}

  const std::vector<SiteSpec>& Sites() const { return m_sites; }
  // The schedule's position, for every finding.
  void SetPosition(size_t step, const std::string& action);

  // Ticket and support requests. Accept before the export call; its lpData is the returned value.
  void* Accept(ERequestKind kind, int sink, int site, const std::wstring& url, bool oauth, HWND parent);
  void OnTicket(int sink, DWORD result, LPCWSTR ticketXml, void* data);
  void OnSupport(int sink, DWORD result, LPCWSTR response, void* data);

  // KXSSOCancel around the call; type as the export takes it.
  void BeforeCancel(int sink, int type);
  void AfterCancel(int sink, int type, BOOL returned);

  // KXSSOUnit, before the call: it ends the running direct login and site-type query unanswered.
  void BeforeUnit();

  // KXCheckSiteType: whether the call is expected to start a query, then its return.
  void SiteTypeCall(int sink, int site, BOOL returned);
  void OnSiteType(int sink, DWORD result, int siteType);

  // KXCheckZJTicket and KXGetThirdPartyOAuthToken around the call.
  // The login's index, which AfterDirectLogin takes.
  size_t BeforeDirectLogin(ERequestKind kind, int sink, int site, bool oauth, HWND parent);
  void AfterDirectLogin(size_t index);
  void OnIdentity(int sink, DWORD result, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken);
  void OnThirdParty(int sink, DWORD result, const std::wstring& userName, const std::wstring& accessToken);

  // The host closed a visible login dialog (the user's close).
  void DialogClosed() { ++m_dialogCloses; }
  // The host destroyed one of its windows: a login that it owned, or whose dialog it owned, counts
  // as closed by the user, and so does a queued ticket request that named it. Ticket requests of
  // the same site made with another window are not closed by it.
  void WindowDestroyed(HWND window);
  // Answers that say closed by the user (106 outside KXSSOCancel, 108) so far.
  size_t ClosedAnswers() const { return m_closedAnswers; }
  // A direct login whose call returned more than limitMs ago and that has no answer yet; SIZE_MAX
  // for none.
  size_t OverdueDirectLogin(DWORD limitMs) const;
  std::string DescribeRequest(size_t index) const { return Describe(m_requests[index], index); }
  // A fact about how the request was made, for its findings.
  void Note(size_t index, const std::string& note) { m_requests[index].note = note; }
  // An open direct login of that kind and sink.
  bool DirectLoginOpenOf(ERequestKind kind, int sink) const;

  // Requests not yet answered that still await a callback (ticket and support).
  size_t OpenQueued() const;
  size_t OpenQueuedOf(int sink, ERequestKind kind) const;
  bool DirectLoginOpen() const;
  bool SiteTypeRunning() const { return m_siteTypeQuery != SIZE_MAX; }
  size_t Accepted() const { return m_requests.size(); }
  size_t Callbacks() const { return m_callbacks; }

  // The end of the run: every ticket and support request must have been answered or merged, and
  // every direct login answered or ended by KXSSOUnit.
  void CheckAllAnswered();
  // Before the last KXSSOUnit, which ends what still runs: every direct login must have its answer.
  void CheckDirectLoginsAnswered();

  void Fail(const std::string& what);
  const std::vector<std::string>& Failures() const { return m_failures; }

 private:
  // Marks the oldest unanswered direct login of that kind and sink answered with the result and
  // returns its index; SIZE_MAX (after a failure naming the callback) when it has none.
  size_t AnswerOldestOpen(ERequestKind kind, int sink, DWORD result, const char* callback);
  enum class EState { kOpen, kAnswered, kMerged, kEnded };
  struct Request {
    ERequestKind kind;
    int sink;
    int site;
    std::wstring url;
    bool oauth;
    size_t step;
    EState state = EState::kOpen;
    bool candidateDuplicate = false;
    unsigned dialogClosesAtAccept = 0;
    DWORD result = 0;
    ULONGLONG returned = 0;  // direct logins: when the export call returned (0: still inside it)
    HWND parent = nullptr;
    bool parentGone = false;
    std::string note;
  };

  Request* Find(void* data, ERequestKind kind, int sink, const char* what);
  void CheckTicketResult(const Request& r, DWORD result, LPCWSTR ticketXml);
  void CheckSupportResult(const Request& r, DWORD result, LPCWSTR response);
  bool IsCancelling(int sink, ERequestKind kind) const;
  std::string Describe(const Request& r, size_t index) const;
  const SiteSpec* SiteOf(int site) const {
    return site >= 0 && static_cast<size_t>(site) < m_sites.size() ? &m_sites[static_cast<size_t>(site)]
                                                                   : nullptr;
  }

  std::vector<SiteSpec> m_sites;
  std::vector<Request> m_requests;
  std::vector<std::pair<int, ERequestKind>> m_cancelling;
  std::vector<std::vector<size_t>> m_cancelCovers;  // the requests each running cancel must end
  size_t m_siteTypeQuery = SIZE_MAX;
  size_t m_currentDirect = SIZE_MAX;
  std::vector<size_t> m_displaced;  // direct logins that the running direct call must answer
  unsigned m_dialogCloses = 0;
  size_t m_closedAnswers = 0;
  size_t m_callbacks = 0;
  std::vector<std::pair<std::wstring, int>> m_ticketSites;  // ticket value -> site it came for
  size_t m_step = 0;
  std::string m_action;
  std::vector<std::string> m_failures;
};

}  // namespace kx::test::stress
