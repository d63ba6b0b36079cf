#include <windows.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "foundation/system/call_process.h"
#include "foundation/system/token_user.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {
constexpr DWORD kSidTokenAccess = TOKEN_QUERY | TOKEN_QUERY_SOURCE;

// The SIDs whose account lookup succeeded once. The lookup's only use here is the trace of its
// failure, and it costs registry round trips on every salt: a SID that was found is not looked
// up again, one that was not is looked up (and traced) every time.
class CFoundAccounts {
 public:
  bool Contains(PSID pSid) {
    const std::lock_guard<std::mutex> hold(m_lock);
    return std::any_of(m_sids.begin(), m_sids.end(), [pSid](const std::vector<BYTE>& sid) {
      return ::EqualSid(const_cast<BYTE*>(sid.data()), pSid);
    });
  }
  void Add(PSID pSid) {
    const DWORD length = ::GetLengthSid(pSid);
    const auto* bytes = static_cast<const BYTE*>(pSid);
    const std::lock_guard<std::mutex> hold(m_lock);
    try {
      if (m_sids.size() < kMaxSids) m_sids.emplace_back(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
      // Not remembered: the next salt looks the account up again.
      ::OutputDebugStringW(L"CKXCallProcess::GetTokenSID: the found account was not remembered\n");
    }
  }

 private:
  static constexpr size_t kMaxSids = 8;
  std::mutex m_lock;
  std::vector<std::vector<BYTE>> m_sids;
};

CFoundAccounts& FoundAccounts() {
  static CFoundAccounts found;
  return found;
}

// The SID text of this process's user, kept after the first read that succeeded in full. The
// user of a process's own token does not change while the process runs, and each salt asks for
// it: a read costs four round trips to the system (open, two queries, close). A read that failed,
// or whose account lookup failed and was traced, is not kept: the next call reads (and traces) again.
class CThisProcessSid {
 public:
  bool Get(CStringEx& strSid) {
    const std::lock_guard<std::mutex> hold(m_lock);
    if (!m_known) return false;
    strSid = m_sid;
    return true;
  }
  void Keep(const CStringEx& strSid) {
    const std::lock_guard<std::mutex> hold(m_lock);
    m_sid = strSid;
    m_known = true;
  }

 private:
  std::mutex m_lock;
  bool m_known = false;
  CStringEx m_sid;
};

CThisProcessSid& ThisProcessSid() {
  static CThisProcessSid sid;
  return sid;
}

// GetTokenSID, telling besides whether the account of the SID was found.
BOOL ReadTokenSid(HANDLE hToken, CStringEx& strSid, bool* pbAccountFound);

}  // namespace

BOOL CKXCallProcess::GetProcessSID(HANDLE hProcess, CStringEx& strSid) {
  KX_SCOPE("CKXCallProcess::GetProcessSID");
  // Only the pseudo handle surely names this process; another handle is read as before.
  const bool bThisProcess = hProcess == ::GetCurrentProcess();
  if (bThisProcess && ThisProcessSid().Get(strSid)) {
    // The lines of a read that succeeded, so that a trace reads the same either way.
    KX_SCOPE("CKXCallProcess::GetTokenSID");
    return TRUE;
  }
  kx::platform::CHandle token;
  BOOL bRet = ::OpenProcessToken(hProcess, kSidTokenAccess, token.Put());
  if (!bRet || !token) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::GetProcessSID OpenProcessToken fail", KX_VAR(dwError),
                    KX_NAMED("bRet", 0), KX_NAMED("hToken", static_cast<const void*>(token.Get())));
    return FALSE;
  }
  bool bAccountFound = false;
  bRet = ReadTokenSid(token.Get(), strSid, &bAccountFound);
  if (bRet && bThisProcess && bAccountFound) ThisProcessSid().Keep(strSid);
  if (!bRet) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::GetProcessSID GetTokenSID fail", KX_VAR(dwError), KX_VAR(bRet),
                    KX_NAMED("hToken", static_cast<const void*>(token.Get())));
  }
  return bRet;
}

BOOL CKXCallProcess::GetTokenSID(HANDLE hToken, CStringEx& strSid) {
  bool bAccountFound = false;
  return ReadTokenSid(hToken, strSid, &bAccountFound);
}

namespace {

BOOL ReadTokenSid(HANDLE hToken, CStringEx& strSid, bool* pbAccountFound) {
  KX_SCOPE("CKXCallProcess::GetTokenSID");
  *pbAccountFound = false;
  DWORD dwTokenUser = 0;
  BOOL bRet = ::GetTokenInformation(hToken, TokenUser, nullptr, 0, &dwTokenUser);
  if (dwTokenUser == 0) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::GetTokenSID GetTokenInformation with TokenUser fail 1",
                    KX_VAR(dwTokenUser), KX_VAR(bRet), KX_VAR(dwError));
    return FALSE;
  }
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[dwTokenUser]());
  if (!block) {
    const DWORD dwError = ERROR_NOT_ENOUGH_MEMORY;
    KX_TRACE_DETAIL("CKXCallProcess::GetTokenSID GlobalAlloc with pToken_User fail", KX_VAR(dwTokenUser),
                    KX_VAR(dwError));
    return FALSE;
  }
  bRet = ::GetTokenInformation(hToken, TokenUser, block.get(), dwTokenUser, &dwTokenUser);
  if (!bRet) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::GetTokenSID GetTokenInformation with TokenUser fail 2",
                    KX_VAR(dwTokenUser), KX_VAR(bRet), KX_VAR(dwError));
    return FALSE;
  }
  PSID pSid = reinterpret_cast<TOKEN_USER*>(block.get())->User.Sid;

  // The account's names are not needed. A failed lookup used to fail the call, which changed the
  // per-user salt derived from this SID and left stored secrets unreadable; it is only traced now.
  std::wstring strAccount;
  DWORD dwError = ERROR_SUCCESS;
  if (FoundAccounts().Contains(pSid)) {
    *pbAccountFound = true;
  } else {
    if (kx::system::LookupAccountNameOfSid(pSid, strAccount, &dwError)) {
      FoundAccounts().Add(pSid);
      *pbAccountFound = true;
    } else {
      KX_TRACE_DETAIL("CKXCallProcess::GetTokenSID LookupAccountSid with pSid fail",
                      KX_NAMED("pSid", static_cast<const void*>(pSid)), KX_NAMED("bRet", 0), KX_VAR(dwError));
    }
  }

  // The conversion is taken from the library the process already has, not linked.
  HMODULE hAdvapi32 = ::GetModuleHandleW(L"Advapi32.dll");
  if (!hAdvapi32) {
    ::OutputDebugStringA("CKXCallProcess::GetTokenSID: LoadSystemLibrary Advapi32.dll FAILED!\n");
    return FALSE;
  }
  using ConvertSidFn = BOOL(WINAPI*)(PSID, LPSTR*);
  auto convertSid = kx::platform::GetProc<ConvertSidFn>(hAdvapi32, "ConvertSidToStringSidA");
  if (!convertSid) {
    ::OutputDebugStringA("CKXCallProcess::GetTokenSID: GetProcAddress ConvertSidToStringSidA FAILED!\n");
    return FALSE;
  }
  LPSTR lpszSid = nullptr;
  if (!convertSid(pSid, &lpszSid)) {
    dwError = ::GetLastError();
    KX_TRACE_DETAIL("CKXCallProcess::GetTokenSID ConvertSidToStringSid with pSid fail",
                    KX_NAMED("pSid", static_cast<const void*>(pSid)), KX_VAR(dwError));
    return FALSE;
  }
  kx::platform::CLocalMem sidText(lpszSid);
  CAnsiToWide wideSid(lpszSid);
  strSid = wideSid.Get();
  return TRUE;
}

}  // namespace

BOOL CKXCallProcess::GetLogonSID(CStringEx& strSid) {
  HANDLE hToken = nullptr;
  if (!GetCurrentLogonUserToken(hToken)) return FALSE;
  kx::platform::CHandle token(hToken);
  return GetTokenSID(token.Get(), strSid);
}
