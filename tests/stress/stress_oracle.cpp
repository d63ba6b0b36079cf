/*
 * Keeps a ledger of the requests that the host makes and holds callbacks, cancel returns and the
 * end of the run against it; a mismatch becomes a line of text and the run goes on. Entries are
 * appended to m_requests and not removed, so an index stays valid for the whole run. Ticket and
 * support callbacks find their entry through lpData, direct logins through the oldest open entry
 * of their kind and sink, the site-type query through one slot. A request leaves kOpen once:
 * answered, merged or ended. Before and After calls must pair up like brackets, as calls can nest
 * inside callbacks and their state lies on stacks.
 */
#include "stress/stress_oracle.h"

#include <kxsso/kxsso.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "e2e/signin_host.h"  // TicketElement

namespace kx::test::stress {
namespace {

// An lpData is this base plus the request's index: the first request gets 0x10000, the third
// 0x10002. NULL and other small values lie below the base, so Find can tell that they belong to no
// request.
constexpr uintptr_t kDataBase = 0x10000;
// Findings past the fortieth are dropped, so the size of Failures() is not a full count once it
// reaches 40.
constexpr size_t kMaxFailures = 40;

// For messages only: a character outside ASCII becomes '?', so different names can look alike
// here, and comparisons must use the wide text.
std::string Narrow(const std::wstring& text) {
  std::string out;
  for (const wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

const char* KindName(ERequestKind kind) {
  switch (kind) {
    case ERequestKind::kTicket:
      return "ticket";
    case ERequestKind::kSupport:
      return "support";
    case ERequestKind::kSiteType:
      return "site-type";
    case ERequestKind::kIdentity:
      return "identity-service";
    case ERequestKind::kThirdParty:
      return "identity-provider";
  }
  return "?";
}

// Ignores case. The sizes are compared first because _wcsnicmp looks at a.size() characters only
// and would otherwise take "site1" and "site10" for equal.
bool SameText(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && _wcsnicmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The module's duplicate rule (kxsso.h, KXGetSSOTicket): the queued URL begins with the new one,
// and both name the same site; the same URL twice names the same site whatever it is (also one
// without a usable host), and two requests without a URL are duplicates too.
bool CouldBeDuplicate(const std::wstring& queued, const std::wstring& asked, bool sameSite) {
  // An empty text is a prefix of every URL, so it is settled here: it pairs only with another
  // empty one.
  if (queued.empty() || asked.empty()) return queued.empty() && asked.empty();
  return queued == asked || (queued.compare(0, asked.size(), asked) == 0 && sameSite);
}

}  // namespace

void COracle::SetPosition(size_t step, const std::string& action) {
  m_step = step;
  m_action = action;
}

void COracle::Fail(const std::string& what) {
  if (m_failures.size() >= kMaxFailures) return;
  m_failures.push_back("step " + std::to_string(m_step) + " (" + m_action + "): " + what);
}

std::string COracle::Describe(const Request& r, size_t index) const {
  // A request without a usable site has no SiteSpec, so its raw URL, if it has one, stands in for
  // the name.
  const SiteSpec* site = SiteOf(r.site);
  return std::string(KindName(r.kind)) + " request #" + std::to_string(index) + " of sink " +
         std::to_string(r.sink) + " for " +
         (site            ? Narrow(site->name)
          : r.url.empty() ? "no URL"
                          : Narrow(r.url)) +
         " (accepted at step " + std::to_string(r.step) + (r.note.empty() ? "" : ", " + r.note) + ")";
}

void* COracle::Accept(ERequestKind kind, int sink, int site, const std::wstring& url, bool oauth,
                      HWND parent) {
  Request r{kind, sink, site, url, oauth, m_step};
  // Remembers how many dialogs had been closed by now. CheckTicketResult compares it with the
  // later count to see whether a close could explain a cancelled answer.
  r.dialogClosesAtAccept = m_dialogCloses;
  r.parent = parent;
  // Only the new request is marked, and only against open ones of the same kind and sink. The mark
  // says "may have been merged", not "was": such a request may still be answered, and it may also
  // stay silent without a finding.
  for (const Request& q : m_requests) {
    if (q.state != EState::kOpen || q.kind != kind || q.sink != sink) continue;
    // Two requests with kNoUrl or kUnusableUrl have equal site values but name no common site; for
    // them only identical texts count as duplicates.
    const bool sameSite = q.site == site && site >= 0;
    if (CouldBeDuplicate(q.url, url, sameSite)) r.candidateDuplicate = true;
  }
  m_requests.push_back(std::move(r));
  return reinterpret_cast<void*>(kDataBase + m_requests.size() - 1);
}

// The gate for ticket and support callbacks: it turns lpData back into the entry and marks it
// answered before the result is looked at. A null return means that the finding is already
// recorded and there is nothing left to check. The pointer leads into m_requests, so it holds only
// until the next request is added.
COracle::Request* COracle::Find(void* data, ERequestKind kind, int sink, const char* what) {
  ++m_callbacks;
  const uintptr_t value = reinterpret_cast<uintptr_t>(data);
  if (value < kDataBase || value - kDataBase >= m_requests.size()) {
    Fail(std::string(what) + " with lpData that no request was given");
    return nullptr;
  }
  const size_t index = value - kDataBase;
  Request& r = m_requests[index];
  if (r.kind != kind) {
    Fail(std::string(what) + " for " + Describe(r, index));
    return nullptr;
  }
  // A wrong sink is a finding, but the request still counts as answered; otherwise the same
  // mistake would show up again as "never answered".
  if (r.sink != sink)
    Fail(std::string(what) + " reached sink " + std::to_string(sink) + ": " + Describe(r, index));
  // The number in this message is the result of the first callback, which OnTicket or OnSupport
  // stored, not that of the second.
  if (r.state == EState::kAnswered) {
    Fail("a second callback (" + std::to_string(r.result) + ") for " + Describe(r, index));
    return nullptr;
  }
  // AfterCancel moves what a cancel left open to kMerged, so a callback that comes too late ends
  // up here.
  if (r.state == EState::kEnded || r.state == EState::kMerged) {
    Fail("a callback after the request was cancelled or ended, for " + Describe(r, index));
    return nullptr;
  }
  r.state = EState::kAnswered;
  return &r;
}

// Searches the whole stack and not just its top: a cancel made from a callback can run inside
// another one, and the outer one still explains its own cancelled answers.
bool COracle::IsCancelling(int sink, ERequestKind kind) const {
  return std::any_of(m_cancelling.begin(), m_cancelling.end(),
                     [&](const auto& c) { return c.first == sink && c.second == kind; });
}

void COracle::CheckTicketResult(const Request& r, DWORD result, LPCWSTR ticketXml) {
  // The index comes from the address, so r must be the element in m_requests itself; a copy would
  // give a meaningless number.
  const size_t index = static_cast<size_t>(&r - m_requests.data());
  if (result == KXSSO_RESULT_CANCELLED) {
    if (ticketXml != nullptr) Fail("a cancelled ticket request got a text: " + Describe(r, index));
    // Inside a matching KXSSOCancel no further reason is needed. Outside one, the answer counts as
    // closed by the user and needs a cause: its window went, or some dialog was closed after the
    // request was accepted. With 2 closes at accept and 3 now it passes, whichever login that
    // dialog belonged to.
    if (!IsCancelling(r.sink, r.kind)) {
      ++m_closedAnswers;
      if (!r.parentGone && m_dialogCloses == r.dialogClosesAtAccept)
        Fail("cancelled without a cancel, a closed dialog or the end of its own window: " +
             Describe(r, index));
    }
    return;
  }
  const SiteSpec* site = SiteOf(r.site);
  // No site can have answered here, so a network error is the only result allowed and the site's
  // own rules below do not apply.
  if (site == nullptr) {
    if (result != KXSSO_RESULT_NETWORK_ERROR)
      Fail("result " + std::to_string(result) + " (not 101) for a URL without a site: " + Describe(r, index));
    return;
  }
  // No return after this finding: the text that came with an unexpected result is still checked
  // below.
  if (site->ticketResults.count(result) == 0) {
    Fail("result " + std::to_string(result) + " is not one that " + Narrow(site->name) +
         " can give: " + Describe(r, index));
  }
  if (result != KXSSO_RESULT_SUCCESS) {
    if (ticketXml != nullptr) Fail("a failed ticket request got a text: " + Describe(r, index));
    return;
  }
  if (ticketXml == nullptr) {
    Fail("success without a ticket: " + Describe(r, index));
    return;
  }
  const std::wstring xml = ticketXml;
  const std::wstring siteName = TicketElement(xml, L"siteurl");
  const std::wstring dns = TicketElement(xml, L"dns");
  const std::wstring ticket = TicketElement(xml, L"ticket");
  // Name and authority must both match, so a ticket of a site with the same name on another port
  // is caught too.
  if (!SameText(siteName, site->name) || !SameText(dns, site->authority)) {
    Fail("the ticket of " + Narrow(dns) + "/" + Narrow(siteName) + " answered " + Describe(r, index));
  }
  if (ticket.empty()) Fail("a ticket document without its ticket: " + Describe(r, index));
  if (r.oauth && TicketElement(xml, L"accesstoken").empty())
    Fail("an OAuth request answered with success without an access token: " + Describe(r, index));
  // Remembers the site for which each ticket value was first seen. The same ticket may come again
  // for that site, but a later answer with it for a site of another name means that tickets were
  // mixed up.
  const auto seen = std::find_if(m_ticketSites.begin(), m_ticketSites.end(),
                                 [&](const auto& entry) { return entry.first == ticket; });
  if (seen == m_ticketSites.end()) {
    m_ticketSites.emplace_back(ticket, r.site);
  } else if (SiteOf(seen->second)->name != site->name) {
    Fail("a ticket issued for " + Narrow(SiteOf(seen->second)->name) + " answered " + Describe(r, index));
  }
}

void COracle::CheckSupportResult(const Request& r, DWORD result, LPCWSTR response) {
  const size_t index = static_cast<size_t>(&r - m_requests.data());
  // Unlike a ticket request, a support query has no dialog that a user could close, so only a
  // running KXSSOCancel for this sink and kind explains a cancelled answer.
  if (result == KXSSO_RESULT_CANCELLED) {
    if (!IsCancelling(r.sink, r.kind)) Fail("support cancelled outside KXSSOCancel: " + Describe(r, index));
    if (response != nullptr) Fail("a cancelled support request got a text: " + Describe(r, index));
    return;
  }
  const SiteSpec* site = SiteOf(r.site);
  // Without a site there is nobody to reply, so a text that names any site must belong to another
  // request; the result is checked separately.
  if (site == nullptr) {
    const std::wstring replySite = response != nullptr ? TicketElement(response, L"siteurl") : std::wstring();
    if (!replySite.empty())
      Fail("the support reply of " + Narrow(replySite) + " (result " + std::to_string(result) +
           ") answered " + Describe(r, index));
    if (result != KXSSO_RESULT_NETWORK_ERROR)
      Fail("result " + std::to_string(result) + " (not 101) for a URL without a site: " + Describe(r, index));
    return;
  }
  if (site->supportResults.count(result) == 0) {
    Fail("support result " + std::to_string(result) + " is not one that " + Narrow(site->name) +
         " can give: " + Describe(r, index));
  }
  if (result == KXSSO_RESULT_NETWORK_ERROR && response != nullptr)
    Fail("a network error with a text: " + Describe(r, index));
  if (response != nullptr) {
    // The site's refusal of the token asks for a refresh and a second try; it is nobody's verdict.
    const std::wstring text = response;
    // Looked for under every result that gets this far, success included, and only the first 160
    // characters of the text go into the message.
    if (text.find(L"AccessTokenExpired") != std::wstring::npos ||
        text.find(L"BadAccessToken") != std::wstring::npos) {
      Fail("support result " + std::to_string(result) + " with the site's refusal of the access token (" +
           Narrow(text.substr(0, 160)) + "): " + Describe(r, index));
    }
    const std::wstring replySite = TicketElement(text, L"siteurl");
    // A failure may come with a text that names no site, but a name that is there must be the
    // right one. Success is stricter and is handled below: there a missing name is a finding as
    // well.
    if (result != KXSSO_RESULT_SUCCESS && !replySite.empty() && !SameText(replySite, site->name))
      Fail("the support reply of " + Narrow(replySite) + " (result " + std::to_string(result) +
           ") answered " + Describe(r, index));
  }
  if (result == KXSSO_RESULT_SUCCESS) {
    if (response == nullptr) {
      Fail("support success without the reply: " + Describe(r, index));
      return;
    }
    const std::wstring replySite = TicketElement(response, L"siteurl");
    if (!SameText(replySite, site->name))
      Fail("the support reply of " + Narrow(replySite) + " answered " + Describe(r, index));
  }
  // Only a site with scripted failures may end in "not supported" without a text; from the others
  // the verdict has to come with the reply it was read from.
  if (result == KXSSO_RESULT_NOT_SUPPORTED && !site->faulty && response == nullptr)
    Fail("not supported without the reply, from a site that fails nothing: " + Describe(r, index));
}

void COracle::OnTicket(int sink, DWORD result, LPCWSTR ticketXml, void* data) {
  if (Request* r = Find(data, ERequestKind::kTicket, sink, "OnGetSSOTicket")) {
    r->result = result;
    CheckTicketResult(*r, result, ticketXml);
  }
}

void COracle::OnSupport(int sink, DWORD result, LPCWSTR response, void* data) {
  if (Request* r = Find(data, ERequestKind::kSupport, sink, "OnIsSupportSSO")) {
    r->result = result;
    CheckSupportResult(*r, result, response);
  }
}

// Notes which requests the cancel has to end before the export runs, because callbacks inside the
// call change states and may add requests. AfterCancel judges this list only, so a request
// accepted during the cancel is not expected to be ended by it.
void COracle::BeforeCancel(int sink, int type) {
  const ERequestKind kind = type == KXSSO_REQUEST_SUPPORT ? ERequestKind::kSupport : ERequestKind::kTicket;
  std::vector<size_t> covers;
  if (type == KXSSO_REQUEST_TICKET || type == KXSSO_REQUEST_SUPPORT) {
    for (size_t i = 0; i < m_requests.size(); ++i) {
      const Request& r = m_requests[i];
      if (r.state == EState::kOpen && r.kind == kind && r.sink == sink) covers.push_back(i);
    }
    // From here until AfterCancel, cancelled answers to this sink and kind are accepted.
    m_cancelling.emplace_back(sink, kind);
  } else {
    m_cancelling.emplace_back(-1, kind);  // matches nothing: no callback may say cancelled
  }
  // Pushed even when it is empty, so that both stacks grow by one entry per cancel and AfterCancel
  // can pop one from each whatever the type was.
  m_cancelCovers.push_back(std::move(covers));
}

// Needs the BeforeCancel of the same call, with nested cancels finished first, as it takes the top
// of both stacks.
void COracle::AfterCancel(int sink, int type, BOOL returned) {
  const std::vector<size_t> covers = std::move(m_cancelCovers.back());
  m_cancelCovers.pop_back();
  m_cancelling.pop_back();
  const bool validType = type == KXSSO_REQUEST_TICKET || type == KXSSO_REQUEST_SUPPORT;
  bool anyRecord = false;     // a request that is surely a record of its own
  bool anyCandidate = false;  // one that may have been merged into another
  // Requests answered during the call count here too, as they were queued when it began. One that
  // is still open must have been merged into another or it is a finding; either way it becomes
  // kMerged, so CheckAllAnswered does not report it again.
  for (const size_t i : covers) {
    Request& r = m_requests[i];
    (r.candidateDuplicate ? anyCandidate : anyRecord) = true;
    if (r.state != EState::kOpen) continue;
    if (!r.candidateDuplicate) Fail("KXSSOCancel returned without answering " + Describe(r, i));
    r.state = EState::kMerged;  // no callback may follow
  }
  if (!validType && returned) Fail("KXSSOCancel of type " + std::to_string(type) + " returned TRUE");
  // One sure record demands TRUE, an empty list demands FALSE. With possible duplicates alone
  // either return passes, since nobody outside can tell whether they had records.
  if (validType && anyRecord && !returned)
    Fail("KXSSOCancel returned FALSE with requests of that sink queued");
  if (validType && !anyRecord && !anyCandidate && returned)
    Fail("KXSSOCancel returned TRUE with nothing queued");
}

// Ends the site-type query and the direct logins only. Ticket and support requests stay open, so
// they still need their callbacks, and CheckAllAnswered reports those that got none.
void COracle::BeforeUnit() {
  if (m_siteTypeQuery != SIZE_MAX) m_requests[m_siteTypeQuery].state = EState::kEnded;
  m_siteTypeQuery = SIZE_MAX;
  // Every running login ends without a callback.
  for (Request& r : m_requests) {
    if ((r.kind == ERequestKind::kIdentity || r.kind == ERequestKind::kThirdParty) &&
        r.state == EState::kOpen)
      r.state = EState::kEnded;
  }
  // A login started after this displaces nothing, so AfterDirectLogin will not ask for an answer
  // to one that ended here.
  m_currentDirect = SIZE_MAX;
}

bool COracle::DirectLoginOpen() const {
  return std::any_of(m_requests.begin(), m_requests.end(), [](const Request& r) {
    return (r.kind == ERequestKind::kIdentity || r.kind == ERequestKind::kThirdParty) &&
           r.state == EState::kOpen;
  });
}

bool COracle::DirectLoginOpenOf(ERequestKind kind, int sink) const {
  return std::any_of(m_requests.begin(), m_requests.end(), [&](const Request& r) {
    return r.kind == kind && r.sink == sink && r.state == EState::kOpen;
  });
}

size_t COracle::OverdueDirectLogin(DWORD limitMs) const {
  const ULONGLONG now = ::GetTickCount64();
  for (size_t i = 0; i < m_requests.size(); ++i) {
    const Request& r = m_requests[i];
    if (r.kind != ERequestKind::kIdentity && r.kind != ERequestKind::kThirdParty) continue;
    // A returned of 0 means that the export call is still running, so the time does not count yet.
    // With a limit of 5000, a login is overdue from 5001 ms after its call returned; the earliest
    // started one is reported.
    if (r.state == EState::kOpen && r.returned != 0 && now - r.returned > limitMs) return i;
  }
  return SIZE_MAX;
}

// Called after the export returned, and a query is recorded only then. The order of the tests
// matters: while a query runs, TRUE is expected even for a URL without a site, and the running
// query keeps its own sink and site.
void COracle::SiteTypeCall(int sink, int site, BOOL returned) {
  const bool valid = site >= 0;
  if (m_siteTypeQuery != SIZE_MAX) {
    if (!returned) Fail("KXCheckSiteType returned FALSE while a query ran");
    return;
  }
  if (!valid) {
    if (returned) Fail("KXCheckSiteType returned TRUE for a URL without a site");
    return;
  }
  if (!returned) {
    Fail("KXCheckSiteType returned FALSE for " + Narrow(SiteOf(site)->name));
    return;
  }
  // Here site must be a real index into the list of sites, since SiteOf is dereferenced without a
  // test.
  m_requests.push_back(Request{ERequestKind::kSiteType, sink, site, SiteOf(site)->Url(), false, m_step});
  m_siteTypeQuery = m_requests.size() - 1;
}

void COracle::OnSiteType(int sink, DWORD result, int siteType) {
  ++m_callbacks;
  if (m_siteTypeQuery == SIZE_MAX) {
    Fail("OnCheckSiteType (" + std::to_string(result) + ", " + std::to_string(siteType) + ") to sink " +
         std::to_string(sink) + " with no query of its own running");
    return;
  }
  // The slot is emptied before the checks, so a second callback for the same query is reported
  // above as one without a query.
  const size_t index = std::exchange(m_siteTypeQuery, SIZE_MAX);
  Request& r = m_requests[index];
  r.state = EState::kAnswered;
  if (r.sink != sink)
    Fail("OnCheckSiteType reached sink " + std::to_string(sink) + ": " + Describe(r, index));
  const SiteSpec& site = *SiteOf(r.site);
  // A site that works must give exactly its own type. A faulty one may also end as unreadable with
  // type 0, or as read with the type for an unsuccessful reply; other pairs are findings.
  const bool read = result == KXSSO_RESULT_SITE_TYPE_READ && siteType == site.siteType;
  const bool failed =
      site.faulty && ((result == KXSSO_RESULT_SITE_TYPE_UNREADABLE && siteType == 0) ||
                      (result == KXSSO_RESULT_SITE_TYPE_READ && siteType == KXSSO_SITE_TYPE_UNSUCCESSFUL));
  if (!read && !failed)
    Fail("site type (" + std::to_string(result) + ", " + std::to_string(siteType) + ") for " +
         Describe(r, index));
}

void COracle::WindowDestroyed(HWND window) {
  for (Request& r : m_requests) {
    // Only a mark: the answer still has to come, and the result checks then accept endings that
    // they would otherwise report. Requests already answered are left alone.
    if (r.state == EState::kOpen && r.parent == window) r.parentGone = true;
  }
}

// Records the login before the export call and stacks the one it displaces. If #4 runs when #7
// starts, 4 goes on the stack and #7 becomes current; AfterDirectLogin for #7 then takes 4 off and
// expects it to be answered. SIZE_MAX is stacked when nothing was running, so the pops still
// match.
size_t COracle::BeforeDirectLogin(ERequestKind kind, int sink, int site, bool oauth, HWND parent) {
  m_displaced.push_back(m_currentDirect);
  const std::wstring url = SiteOf(site) ? SiteOf(site)->Url() : std::wstring();
  m_requests.push_back(Request{kind, sink, site, url, oauth, m_step});
  m_requests.back().dialogClosesAtAccept = m_dialogCloses;
  m_requests.back().parent = parent;
  m_currentDirect = m_requests.size() - 1;
  return m_currentDirect;
}

void COracle::AfterDirectLogin(size_t index) {
  // Starts the clock for OverdueDirectLogin, and tells later calls that this one is no longer
  // inside its export.
  m_requests[index].returned = ::GetTickCount64();
  const size_t previous = m_displaced.back();
  m_displaced.pop_back();
  if (previous == SIZE_MAX) return;
  Request& r = m_requests[previous];
  // A call made while the earlier one was still inside its own call (its WebView2 start pumping)
  // leaves the order of the two answers open: each must still come once.
  if (r.state == EState::kOpen && r.returned != 0)
    Fail("a later login call did not answer the login it displaced: " + Describe(r, previous));
}

// These callbacks carry no lpData, so order has to identify the login: the lowest open index of
// that kind and sink is taken.
size_t COracle::AnswerOldestOpen(ERequestKind kind, int sink, DWORD result, const char* callback) {
  for (size_t i = 0; i < m_requests.size(); ++i) {
    Request& r = m_requests[i];
    if (r.kind != kind || r.sink != sink || r.state != EState::kOpen) continue;
    r.state = EState::kAnswered;
    r.result = result;
    // Cleared only if the current login itself was answered. When a displaced one answers, the
    // newer login stays current and can be displaced in its turn.
    if (m_currentDirect == i) m_currentDirect = SIZE_MAX;
    return i;
  }
  Fail(std::string(callback) + " (" + std::to_string(result) + ") to sink " + std::to_string(sink) +
       " with no login of its own running");
  return SIZE_MAX;
}

void COracle::OnIdentity(int sink, DWORD result, LPCWSTR ticket, LPCWSTR userName, LPCWSTR accessToken) {
  ++m_callbacks;
  // A NULL is recorded but does not end the check, which is why the texts are tested for NULL
  // again below.
  if (!ticket || !userName || !accessToken) Fail("OnCheckZJTicket with a NULL text");
  // The oldest unanswered identity-service login of that sink: a displaced one answers first.
  const size_t index = AnswerOldestOpen(ERequestKind::kIdentity, sink, result, "OnCheckZJTicket");
  if (index == SIZE_MAX) return;
  Request& r = m_requests[index];
  // Taken as closed by the user without asking for a recorded cause; it only adds to
  // ClosedAnswers().
  if (result == KXSSO_RESULT_CANCELLED) {
    ++m_closedAnswers;
    return;
  }
  const SiteSpec* site = SiteOf(r.site);
  // Comes before the site's list of results, because a login that lost its parent window may end
  // in a network error at any site.
  if (r.parentGone && result == KXSSO_RESULT_NETWORK_ERROR) return;
  // Identity-service logins share the allowed results with ticket requests; a login without a site
  // has none, so every result that gets here is a finding.
  if (site == nullptr || site->ticketResults.count(result) == 0) {
    Fail("identity-service result " + std::to_string(result) + ": " + Describe(r, index));
    return;
  }
  if (result == KXSSO_RESULT_SUCCESS) {
    if (!ticket || !*ticket) Fail("identity-service success without a ticket: " + Describe(r, index));
    if (r.oauth && (!accessToken || !*accessToken))
      Fail("identity-service OAuth success without an access token: " + Describe(r, index));
  } else if ((ticket && *ticket) || (accessToken && *accessToken)) {
    Fail("a failed identity-service login with texts: " + Describe(r, index));
  }
}

void COracle::OnThirdParty(int sink, DWORD result, const std::wstring& userName,
                           const std::wstring& accessToken) {
  ++m_callbacks;
  const size_t index = AnswerOldestOpen(ERequestKind::kThirdParty, sink, result, "OnGetThirdPartyOAuthToken");
  if (index == SIZE_MAX) return;
  Request& r = m_requests[index];
  // A closed provider login has a result code of its own, so KXSSO_RESULT_CANCELLED gets no such
  // treatment here and is reported below.
  if (result == KXSSO_RESULT_THIRD_PARTY_CLOSED) {
    ++m_closedAnswers;
    if (!accessToken.empty()) Fail("a closed provider login with a token: " + Describe(r, index));
    return;
  }
  if (result != KXSSO_RESULT_SUCCESS && !(r.parentGone && result == KXSSO_RESULT_NETWORK_ERROR)) {
    Fail("identity-provider result " + std::to_string(result) + ": " + Describe(r, index));
    return;
  }
  if (userName != L"alice" || accessToken.empty())
    Fail("identity-provider success for '" + Narrow(userName) +
         "' or without a token: " + Describe(r, index));
}

// Leaves out possible duplicates: a merged one gets no callback, so a host that waits for zero
// might wait forever. OpenQueuedOf does count them.
size_t COracle::OpenQueued() const {
  return static_cast<size_t>(std::count_if(m_requests.begin(), m_requests.end(), [](const Request& r) {
    return r.state == EState::kOpen &&
           (r.kind == ERequestKind::kTicket || r.kind == ERequestKind::kSupport) && !r.candidateDuplicate;
  }));
}

size_t COracle::OpenQueuedOf(int sink, ERequestKind kind) const {
  return static_cast<size_t>(std::count_if(m_requests.begin(), m_requests.end(), [&](const Request& r) {
    return r.state == EState::kOpen && r.kind == kind && r.sink == sink;
  }));
}

// Possible duplicates may stay silent and a site-type query may still be running; everything else
// that is open is a finding. States are left as they are, so a login that
// CheckDirectLoginsAnswered reported is reported again here unless BeforeUnit ended it in between.
void COracle::CheckAllAnswered() {
  for (size_t i = 0; i < m_requests.size(); ++i) {
    const Request& r = m_requests[i];
    if (r.state != EState::kOpen) continue;
    if (r.kind == ERequestKind::kSiteType) continue;
    if (!r.candidateDuplicate) Fail("never answered: " + Describe(r, i));
  }
}

// Must run before BeforeUnit, which turns open logins into ended ones and so would leave nothing
// to find.
void COracle::CheckDirectLoginsAnswered() {
  for (size_t i = 0; i < m_requests.size(); ++i) {
    const Request& r = m_requests[i];
    if ((r.kind == ERequestKind::kIdentity || r.kind == ERequestKind::kThirdParty) &&
        r.state == EState::kOpen)
      Fail("never answered: " + Describe(r, i));
  }
}

}  // namespace kx::test::stress
