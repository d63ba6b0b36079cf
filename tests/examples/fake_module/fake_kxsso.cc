// A stand-in for kxSSO.dll with the same eight exports, for testing the example host. It is built
// by another compiler than the host where one is at hand, so that the callback slots are seen to
// agree across compilers.
//
// The site URL says how the fake answers; its words are "name=value" pieces anywhere in the URL:
//   when=now|later|never  answer inside the export call, from a timer tick (default), or never
//   delay=MS              the timer's delay for when=later (default 20)
//   result=N              the dwResult (default 1, and 0 for the site type)
//   sitetype=N            the site type (default 2)
//   lpdata=changed        hand back another lpData than the one given
//   refuse=1              KXCheckSiteType returns FALSE
// Texts that are not secrets carry an "echo:" of what the export received, so that a test can see
// the arguments arrive. Secrets end with "-SECRET", so that a test can see them hidden. The source
// file is .cc so that the test program's own source glob leaves it out.
#include <windows.h>

#include <kxsso/kxsso.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

enum class Kind { kTicket, kSupport, kSiteType, kZJTicket, kThirdParty };

struct Pending {
  Kind kind;
  void* sink;
  void* lpData;
  std::wstring url;
  std::wstring echo;
  UINT_PTR timer;
};

std::vector<Pending> g_pending;
std::wstring g_caption = L"(none)";
int g_unitCalls = 0;
int g_changedData = 0;

std::wstring Word(const std::wstring& url, const wchar_t* name, const wchar_t* fallback) {
  const std::wstring key = std::wstring(name) + L"=";
  const size_t at = url.find(key);
  if (at == std::wstring::npos) return fallback;
  const size_t start = at + key.size();
  const size_t end = url.find_first_of(L"&;#", start);
  return url.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

int Number(const std::wstring& url, const wchar_t* name, int fallback) {
  const std::wstring text = Word(url, name, L"");
  return text.empty() ? fallback : static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

std::wstring ParentText(HWND parent) {
  if (!parent) return L"none";
  return ::IsWindow(parent) ? L"window" : L"invalid";
}

void* DataFor(const Pending& p) {
  return Word(p.url, L"lpdata", L"") == L"changed" ? &g_changedData : p.lpData;
}

void Answer(const Pending& p) {
  const bool siteType = p.kind == Kind::kSiteType;
  const DWORD result = static_cast<DWORD>(Number(p.url, L"result", siteType ? 0 : 1));
  const bool success = result == KXSSO_RESULT_SUCCESS;
  switch (p.kind) {
    case Kind::kTicket: {
      const std::wstring xml =
          L"<SSO_KX><ticket>fake-ticket-SECRET</ticket><echo>" + p.echo + L"</echo></SSO_KX>";
      static_cast<ISSOTicketSink*>(p.sink)->OnGetSSOTicket(result, success ? xml.c_str() : nullptr,
                                                           DataFor(p));
      break;
    }
    case Kind::kSupport:
      static_cast<ISSOTicketSink*>(p.sink)->OnIsSupportSSO(result, p.echo.c_str(), DataFor(p));
      break;
    case Kind::kSiteType:
      static_cast<ISSOCheckSink*>(p.sink)->OnCheckSiteType(result, Number(p.url, L"sitetype", 2));
      break;
    case Kind::kZJTicket:
      static_cast<ISSOCheckSink*>(p.sink)->OnCheckZJTicket(
          result, success ? L"zj-ticket-SECRET" : L"", success ? p.echo.c_str() : L"",
          success ? L"zj-access-SECRET" : L"", success ? L"zj-oauth-SECRET" : L"");
      break;
    case Kind::kThirdParty: {
      ThirdPartyTokenInfo info = {L"", L"", L"", L""};
      if (success) {
        info.userName = p.echo.c_str();
        info.siteFullUrl = p.url.c_str();
        info.accessToken = L"tp-access-SECRET";
        info.oauthData = L"tp-oauth-SECRET";
      }
      static_cast<IThirdPartyTokenSink*>(p.sink)->OnGetThirdPartyOAuthToken(result, &info);
      break;
    }
  }
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  for (size_t i = 0; i < g_pending.size(); ++i) {
    if (g_pending[i].timer != timer) continue;
    // Out of the list first: the callback may call the exports again.
    const Pending p = g_pending[i];
    g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
    Answer(p);
    return;
  }
}

void Submit(Kind kind, void* sink, void* lpData, LPCWSTR url, const std::wstring& echo) {
  Pending p = {kind, sink, lpData, url ? url : L"", echo, 0};
  const std::wstring when = Word(p.url, L"when", L"later");
  if (when == L"now") return Answer(p);
  if (when == L"never") return g_pending.push_back(p);
  p.timer = ::SetTimer(nullptr, 0, static_cast<UINT>(Number(p.url, L"delay", 20)), &OnTimer);
  g_pending.push_back(p);
}

void WriteStdout(const std::string& line) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  if (out && out != INVALID_HANDLE_VALUE) {
    ::WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
}

}  // namespace

extern "C" {

BOOL WINAPI KXGetSSOTicket(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, BOOL bForce,
                           BOOL bUseOAuth, void* lpData) {
  const std::wstring echo = L"parent=" + ParentText(hParent) + L";force=" + std::to_wstring(bForce) +
                            L";oauth=" + std::to_wstring(bUseOAuth) + L";caption=" + g_caption;
  Submit(Kind::kTicket, pSink, lpData, lpszSiteURL, echo);
  return TRUE;
}

BOOL WINAPI KXIsSupportSSO(ISSOTicketSink* pSink, HWND hParent, LPCWSTR lpszSiteURL, void* lpData) {
  const std::wstring echo = L"echo: url=" + std::wstring(lpszSiteURL ? lpszSiteURL : L"(null)") +
                            L";parent=" + ParentText(hParent) + L";caption=" + g_caption;
  Submit(Kind::kSupport, pSink, lpData, lpszSiteURL, echo);
  return TRUE;
}

BOOL WINAPI KXSSOUnit(void) {
  ++g_unitCalls;
  for (Pending& p : g_pending) {
    if (p.timer) ::KillTimer(nullptr, p.timer);
    p.timer = 0;
  }
  return TRUE;
}

BOOL WINAPI KXSSOCancel(ISSOTicketSink* pSink, int nType) {
  const Kind kind = nType == KXSSO_REQUEST_TICKET ? Kind::kTicket : Kind::kSupport;
  if (nType != KXSSO_REQUEST_TICKET && nType != KXSSO_REQUEST_SUPPORT) return FALSE;
  bool found = false;
  for (size_t i = 0; i < g_pending.size();) {
    if (g_pending[i].kind != kind || g_pending[i].sink != pSink) {
      ++i;
      continue;
    }
    const Pending p = g_pending[i];
    g_pending.erase(g_pending.begin() + static_cast<std::ptrdiff_t>(i));
    if (p.timer) ::KillTimer(nullptr, p.timer);
    found = true;
    if (kind == Kind::kTicket) {
      pSink->OnGetSSOTicket(KXSSO_RESULT_CANCELLED, nullptr, p.lpData);
    } else {
      pSink->OnIsSupportSSO(KXSSO_RESULT_CANCELLED, nullptr, p.lpData);
    }
  }
  return found ? TRUE : FALSE;
}

BOOL WINAPI KXSSOSetDlgCaption(LPCWSTR caption) {
  if (!caption) return FALSE;
  g_caption = caption;
  return TRUE;
}

BOOL WINAPI KXCheckSiteType(ISSOCheckSink* pSink, LPCWSTR lpszSiteUrl) {
  const std::wstring url = lpszSiteUrl ? lpszSiteUrl : L"";
  if (Word(url, L"refuse", L"") == L"1") return FALSE;
  Submit(Kind::kSiteType, pSink, nullptr, lpszSiteUrl, L"");
  return TRUE;
}

void WINAPI KXCheckZJTicket(ISSOCheckSink* pSink, HWND hParent, LPCWSTR lpszSiteUrl, LPCWSTR lpszEmail,
                            BOOL bUseOAuth) {
  const std::wstring echo = L"echo: email=" + std::wstring(lpszEmail ? lpszEmail : L"(null)") + L";oauth=" +
                            std::to_wstring(bUseOAuth) + L";parent=" + ParentText(hParent);
  Submit(Kind::kZJTicket, pSink, nullptr, lpszSiteUrl, echo);
}

void WINAPI KXGetThirdPartyOAuthToken(IThirdPartyTokenSink* pSink, HWND hParent, int nClientType,
                                      LPCWSTR lpszSiteUrl) {
  const std::wstring echo =
      L"echo: client=" + std::to_wstring(nClientType) + L";parent=" + ParentText(hParent);
  Submit(Kind::kThirdParty, pSink, nullptr, lpszSiteUrl, echo);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // Unloaded by FreeLibrary (not at process end): tell whether the host shut the module down first.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    WriteStdout("fake module unloaded after " + std::to_string(g_unitCalls) + " KXSSOUnit calls\r\n");
  }
  return TRUE;
}

}  // extern "C"
