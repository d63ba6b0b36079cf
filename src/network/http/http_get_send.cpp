// The asynchronous request's send loop on the worker: certificate errors, redirects and the
// authentication dialog, at most kMaxRequestPasses passes in all.
#include <vector>

#include "foundation/trace/trace.h"
#include "network/http/cert_module.h"
#include "network/http/http_get.h"
#include "network/http/net_clock.h"
#include "network/http/redirect.h"

namespace {

constexpr wchar_t kFormHeaders[] =
    L"Content-Type: application/x-www-form-urlencoded\r\nContent-Language:UTF-8\r\n";
constexpr int kMaxInvalidResponseRetries = 3;
constexpr DWORD kLocationUnits = 2084;
// FLAGS_ERROR_UI_FILTER_FOR_ERRORS, FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS, FLAGS_ERROR_UI_FLAGS_GENERATE_DATA.
constexpr DWORD kCertDialogFlags = 7;

DWORD QueryStatus(HINTERNET hRequest) {
  DWORD dwStatus = 0;
  DWORD dwSize = sizeof(dwStatus);
  if (!::HttpQueryInfoW(hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &dwSize,
                        nullptr)) {
    return 0;
  }
  return dwStatus;
}

bool ReadSecurityFlags(HINTERNET hRequest, DWORD& dwFlags) {
  DWORD dwSize = sizeof(dwFlags);
  return ::InternetQueryOptionW(hRequest, INTERNET_OPTION_SECURITY_FLAGS, &dwFlags, &dwSize) != FALSE;
}

void AddSecurityFlags(HINTERNET hRequest, DWORD dwAdd) {
  DWORD dwFlags = 0;
  ReadSecurityFlags(hRequest, dwFlags);
  dwFlags |= dwAdd;
  ::InternetSetOptionW(hRequest, INTERNET_OPTION_SECURITY_FLAGS, &dwFlags, sizeof(dwFlags));
}

}  // namespace

std::wstring CHttpGet::SendHeaders() const {
  std::wstring headers = m_strTrackingHeader + m_strHeaders;
  if (m_nContentMode == 0) headers += kFormHeaders;
  return headers;
}

BOOL CHttpGet::Write(const BYTE* pBody, size_t nLength) {
  if (!m_hRequest) return FALSE;
  m_telemetry.m_send2.start = NowMilliseconds();
  {
    const std::string ansi(reinterpret_cast<const char*>(pBody), nLength);
    m_telemetry.m_strRequest = ansi.c_str();
  }
  int nTryTimes = 0;
  DWORD dwError = 0;
  for (m_nPasses = 1; m_nPasses <= kx::network::kMaxRequestPasses && !IsStopped(); ++m_nPasses) {
    if (m_nContentMode < 0 || m_nContentMode > 2) {
      dwError = ERROR_INVALID_PARAMETER;
      break;
    }
    const std::wstring headers = SendHeaders();
    const bool bWithBody = m_bSendBody && nLength > 0;
    const BOOL bWritten = ::HttpSendRequestW(
        m_hRequest.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
        bWithBody ? const_cast<BYTE*>(pBody) : nullptr, bWithBody ? static_cast<DWORD>(nLength) : 0);
    const DWORD dwSendError = bWritten ? ERROR_SUCCESS : ::GetLastError();
    KX_TRACE_DETAIL("CHttpGet::Write", KX_VAR(bWritten));
    if (bWritten) {
      m_telemetry.m_dwSendLength = bWithBody ? static_cast<DWORD>(nLength) : 0;
      m_telemetry.m_send2.end = NowMilliseconds();
      bool bSendAgain = false;
      const BOOL bResult = HandleResponseStatus(bSendAgain);
      if (bSendAgain) continue;
      return bResult;
    }
    dwError = dwSendError;
    ++m_telemetry.m_dwErrorCount;
    if (kx::network::cert_module::NeedProcInternetCertError(dwError)) {
      if (HandleCertError(dwError)) continue;
      break;
    }
    KX_TRACE_DETAIL("CHttpGet::Write", KX_VAR(dwError));
    if (dwError == ERROR_HTTP_INVALID_SERVER_RESPONSE) {
      KX_TRACE_DETAIL("CHttpGet::Write - ERROR_HTTP_INVALID_SERVER_RESPONSE", KX_VAR(nTryTimes));
      if (nTryTimes == kMaxInvalidResponseRetries) break;
      ++nTryTimes;
      continue;
    }
    if (dwError == ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION || dwError == 0) {
      bool bSendAgain = false;
      const BOOL bResult = HandleResponseStatus(bSendAgain);
      if (bSendAgain) continue;
      return bResult;
    }
    break;
  }
  if (dwError == 0) dwError = ERROR_INTERNET_OPERATION_CANCELLED;
  SetHttpStatus(dwError);
  return FALSE;
}

bool CHttpGet::HandleCertError(DWORD dwError) {
  const HINTERNET hRequest = m_hRequest.Get();
  const BOOL bCannotContinue = kx::network::cert_module::CannotContinueInternetCertError(dwError);
  DWORD dwTrusted = 0;
  if (!bCannotContinue && kx::network::cert_module::IsTrustCert(hRequest, dwError, &dwTrusted)) {
    AddSecurityFlags(hRequest, dwTrusted);
    return true;
  }
  if (!m_hParent || !::IsWindow(m_hOwnerWnd)) return false;
  DWORD dwBefore = 0;
  ReadSecurityFlags(hRequest, dwBefore);
  if (bCannotContinue) kx::network::cert_module::HideInternetErrDlgProcOKBtn(TRUE);
  m_bPause = TRUE;
  const DWORD dwResult = ::InternetErrorDlg(m_hParent, hRequest, dwError, kCertDialogFlags, nullptr);
  m_nCountdown = kTimeoutTicks;
  m_bPause = FALSE;
  if (bCannotContinue) kx::network::cert_module::HideInternetErrDlgProcOKBtn(FALSE);
  if ((dwResult != ERROR_SUCCESS && dwResult != ERROR_INTERNET_FORCE_RETRY) || bCannotContinue) return false;
  DWORD dwAfter = 0;
  if (ReadSecurityFlags(hRequest, dwAfter)) dwAfter &= ~dwBefore;
  kx::network::cert_module::InsertTrustCert(hRequest, dwError, dwAfter);
  return true;
}

BOOL CHttpGet::HandleResponseStatus(bool& bSendAgain) {
  bSendAgain = false;
  const DWORD dwStatus = QueryStatus(m_hRequest.Get());
  KX_TRACE_DETAIL("CHttpGet::Write", KX_VAR(dwStatus));
  if (kx::network::IsRedirectStatus(dwStatus)) {
    bSendAgain = m_nPasses < kx::network::kMaxRequestPasses && FollowRedirect(dwStatus);
  } else if (dwStatus == HTTP_STATUS_DENIED || dwStatus == HTTP_STATUS_FORBIDDEN ||
             dwStatus == HTTP_STATUS_PROXY_AUTH_REQ) {
    if (WaitForAuthDialog()) {
      KX_TRACE_DETAIL("CHttpGet::OnTimer--TryAgain");
      bSendAgain = true;
    }
    KX_TRACE_DETAIL("CHttpGet::OnTimer !TryAgain");
  }
  if (bSendAgain) return FALSE;
  SetHttpStatus(dwStatus);
  return dwStatus == HTTP_STATUS_OK;
}

bool CHttpGet::FollowRedirect(DWORD dwStatus) {
  std::vector<wchar_t> location(kLocationUnits, L'\0');
  DWORD dwSize = (kLocationUnits - 1) * sizeof(wchar_t);
  if (!::HttpQueryInfoW(m_hRequest.Get(), HTTP_QUERY_LOCATION, location.data(), &dwSize, nullptr))
    return false;
  const std::wstring target = kx::network::RedirectTarget(m_strUrl, location.data(), true);
  if (target.empty()) return false;
  if (!kx::network::RedirectKeepsMethod(dwStatus, m_strVerb)) {
    m_strVerb = L"GET";
    m_bSendBody = false;
  }
  if (!kx::network::IsSameHost(m_strOriginalUrl, target)) {
    m_strHeaders = kx::network::WithoutAuthorizationHeader(m_strHeaders);
  }
  m_strUrl = target;
  if (!OpenRequest(m_strUrl, m_strVerb)) return false;
  return true;
}

bool CHttpGet::WaitForAuthDialog() {
  if (IsStopped()) return false;
  ::ResetEvent(m_hDialogEvent.Get());
  const HANDLE handles[] = {m_hDialogEvent.Get(), m_hStopEvent.Get()};
  const DWORD dwWait = ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  if (dwWait != WAIT_OBJECT_0) return false;
  return m_dwDialogResult.load() == ERROR_INTERNET_FORCE_RETRY;
}
