// The blocking request's worker: connect, send, read, and follow redirects and proxy
// authentication, at most kMaxRequestPasses passes.
#include <vector>

#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "network/http/cert_module.h"
#include "network/http/redirect.h"
#include "network/http/reply_text.h"
#include "network/http/reply_tracking_id.h"
#include "network/http/tracking_id.h"
#include "network/http/tvo_ql3_url_object.h"
#include "platform/com_init.h"

namespace KXNetwork {

namespace {

// INTERNET_FLAG_RELOAD, INTERNET_FLAG_NO_CACHE_WRITE, INTERNET_FLAG_KEEP_CONNECTION and
// INTERNET_FLAG_RESYNCHRONIZE; redirects are followed here, not by the internet client.
constexpr DWORD kRequestFlags = 0x84400800 | INTERNET_FLAG_NO_AUTO_REDIRECT;
constexpr int kMaxSends = 10;
constexpr int kProxyAuthTries = 3;
constexpr int kParentWindowWaits = 3;
constexpr DWORD kParentWindowWaitMs = 300;
constexpr DWORD kReadChunk = 2048;
constexpr DWORD kStatusBytes = 2048;
constexpr DWORD kLocationUnits = 4097;
constexpr DWORD kProxyDialogFlags = 7;

constexpr wchar_t kXmlHeaders[] = L"Content-type:text/xml\r\ncontent-language:utf-8\r\n";
constexpr wchar_t kFormHeaders[] = L"Content-Type: application/x-www-form-urlencoded\r\n";
constexpr const wchar_t* kSoapActions[] = {
    L"urn:getTRooms",         L"urn:getStatus",
    L"urn:getTLiteMeetings",  L"urn:getTMeetings",
    L"urn:cancelTMeetings",   L"urn:scheduleTMeetings",
    L"urn:getSystemSettings", L"urn:getLastRoomSyncTimestamp",
};

std::string ToCodePage(const std::wstring& text, UINT nCodePage) {
  if (text.empty()) return {};
  const int bytes = ::WideCharToMultiByte(nCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                          0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(nCodePage, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr,
                        nullptr);
  return out;
}

}  // namespace

void CTvoQL3URLObject::ThreadProcGetURL(const std::shared_ptr<CTvoQL3URLObject>& self,
                                        const std::shared_ptr<CRun>& run,
                                        const std::shared_ptr<CWork>& work) {
  KX_SCOPE("KXNetwork::ThreadProcGetURL");
  const kx::platform::CComInit com;
  self->Work(*run, *work);
}

void CTvoQL3URLObject::Work(CRun& run, CWork& work) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::Work");
  int nPasses = 0;
  int nProxyTries = kProxyAuthTries;
  std::string bytes;
  for (;;) {
    if (!Connect(work, work.url)) {
      KX_TRACE_ERROR("Error: Connect( szUrl) !!!\n");
      Finish(run, work, kResultConnectFailed, {});
      return;
    }
    const std::wstring object = work.parts.UrlPath() + work.parts.ExtraInfo();
    if (!OpenRequest(work, work.verb.c_str(), object.c_str())) {
      KX_TRACE_ERROR("Error: OpenRequest !!!");
      Finish(run, work, kResultOpenFailed, {});
      return;
    }
    SendRequest(run, work);
    bytes.clear();
    if (!StartGet(run, work, bytes)) {
      Finish(run, work, kResultReadFailed, {});
      return;
    }
    if (run.IsStopped()) break;

    wchar_t status[kStatusBytes / sizeof(wchar_t)] = {};
    DWORD dwSize = 1023;
    if (!::HttpQueryInfoW(work.hRequest.Get(), HTTP_QUERY_STATUS_CODE, status, &dwSize, nullptr) ||
        nProxyTries <= 0) {
      break;
    }
    const DWORD dwStatus = static_cast<DWORD>(_wtoi(status));
    if (dwStatus == HTTP_STATUS_PROXY_AUTH_REQ) {
      for (int i = 0; i < kParentWindowWaits && !::IsWindow(work.hParent); ++i) {
        KX_TRACE_WARNING("Wait for one second\n");
        if (::WaitForSingleObject(run.hStop.Get(), kParentWindowWaitMs) == WAIT_OBJECT_0) break;
      }
      if (!::IsWindow(work.hParent) || run.IsStopped()) break;
      {
        const std::lock_guard<std::mutex> lock(run.lock);
        run.bDialog = true;
      }
      const DWORD dwResult = ::InternetErrorDlg(
          work.hParent, work.hRequest.Get(), ERROR_INTERNET_INCORRECT_PASSWORD, kProxyDialogFlags, nullptr);
      {
        const std::lock_guard<std::mutex> lock(run.lock);
        run.bDialog = false;
      }
      --nProxyTries;
      if (dwResult != ERROR_INTERNET_FORCE_RETRY) break;
      if (++nPasses >= kx::network::kMaxRequestPasses) break;
      continue;
    }
    if (kx::network::IsRedirectStatus(dwStatus)) {
      std::vector<wchar_t> location(kLocationUnits, L'\0');
      DWORD dwLocation = (kLocationUnits - 1) * sizeof(wchar_t);
      if (!::HttpQueryInfoW(work.hRequest.Get(), HTTP_QUERY_LOCATION, location.data(), &dwLocation, nullptr))
        break;
      const std::wstring target =
          kx::network::RedirectTarget(work.url, location.data(), work.bForceHttps || work.parts.IsHttps());
      if (target.empty()) break;
      if (++nPasses >= kx::network::kMaxRequestPasses) break;
      if (!kx::network::RedirectKeepsMethod(dwStatus, work.verb)) {
        work.verb = L"GET";
        work.bSendBody = false;
      }
      if (!kx::network::IsSameHost(work.originalUrl, target)) {
        work.extraHeaders = kx::network::WithoutAuthorizationHeader(work.extraHeaders);
      }
      work.url = target;
      continue;
    }
    break;
  }
  Finish(run, work, kResultFinished, std::move(bytes));
}

void CTvoQL3URLObject::Finish(CRun& run, CWork& work, int nResult, std::string bytes) {
  DisConnect(work);
  const std::lock_guard<std::mutex> lock(run.lock);
  if (run.bDone || run.bAborted || run.bTimedOut) return;
  run.nResult = nResult;
  run.bytes = std::move(bytes);
  run.bDone = true;
  ::SetEvent(run.hDone.Get());
}

BOOL CTvoQL3URLObject::Connect(CWork& work, const std::wstring& url) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::Connect");
  DisConnect(work);
  work.hRoot.Reset(OpenInternetEx());
  if (!work.parts.Crack(url)) return FALSE;
  work.hConnect.Reset(::InternetConnectW(work.hRoot.Get(), work.parts.HostName().c_str(), work.parts.Port(),
                                         nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!work.hConnect) {
    KX_TRACE_ERROR("Error:  InternetConnect failed!", KX_NAMED("dwError", ::GetLastError()));
    DisConnect(work);
    return FALSE;
  }
  return TRUE;
}

void CTvoQL3URLObject::DisConnect(CWork& work) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::DisConnect");
  work.hRequest.Reset();
  work.hConnect.Reset();
  work.hRoot.Reset();
}

BOOL CTvoQL3URLObject::OpenRequest(CWork& work, const wchar_t* lpszVerb, const wchar_t* lpszObject) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::OpenRequest");
  if (!work.hConnect) {
    KX_TRACE_ERROR("Error:  URL is not connected!!!\n");
    return FALSE;
  }
  const DWORD dwFlags = kRequestFlags | (work.parts.IsHttps() ? INTERNET_FLAG_SECURE : 0);
  const std::wstring object =
      lpszObject ? std::wstring(lpszObject) : work.parts.UrlPath() + work.parts.ExtraInfo();
  work.hRequest.Reset(::HttpOpenRequestW(work.hConnect.Get(), lpszVerb, object.c_str(), L"HTTP/1.1", nullptr,
                                         nullptr, dwFlags, 0));
  return work.hRequest.IsValid();
}

std::wstring CTvoQL3URLObject::BuildHeaders(const CWork& work) const {
  std::wstring headers;
  if (work.nSoapIndex < 0 || work.nSoapIndex >= static_cast<int>(std::size(kSoapActions))) {
    headers = work.bXmlBody ? kXmlHeaders : kFormHeaders;
  } else {
    headers = L"User-Agent: tavroQL\r\nContent-type:text/xml\r\ncontent-language:utf-8\r\nSOAPAction: ";
    headers += kSoapActions[work.nSoapIndex];
    headers += L"\r\n";
  }
  if (!work.extraHeaders.empty()) headers = work.extraHeaders;
  headers += GetTrackingIDHeader(work.url.c_str(), work.body.c_str()).GetString();
  return headers;
}

void CTvoQL3URLObject::SendRequest(CRun& run, CWork& work) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::SendRequest");
  if (!work.hRequest) {
    KX_TRACE_ERROR("Error:  CTvoQL3URLObject::SendRequest(): m_hRequest==NULL!!!");
    return;
  }
  const std::wstring headers = BuildHeaders(work);
  std::string body = work.bSendBody ? ToCodePage(work.body, work.nCodePage) : std::string();
  for (int i = 0; i < kMaxSends && !run.IsStopped(); ++i) {
    KX_TRACE_DETAIL("CTvoQL3URLObject::SendRequest before HttpSendRequest");
    const BOOL bSent =
        ::HttpSendRequestW(work.hRequest.Get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                           body.empty() ? nullptr : body.data(), static_cast<DWORD>(body.size()));
    const DWORD dwError = bSent ? ERROR_SUCCESS : ::GetLastError();
    KX_TRACE_DETAIL("CTvoQL3URLObject::SendRequest after HttpSendRequest");
    if (bSent) return;
    KX_TRACE_ERROR("CTvoQL3URLObject HttpSendRequest Fail\n", KX_VAR(dwError));
    const BOOL bShowUI = ::IsWindow(work.hParent) ? TRUE : FALSE;
    if (bShowUI) {
      const std::lock_guard<std::mutex> lock(run.lock);
      run.bDialog = true;
    }
    const int nAnswer =
        kx::network::cert_module::HandleCaError(work.hParent, bShowUI, work.hRequest.Get(), dwError);
    if (bShowUI) {
      const std::lock_guard<std::mutex> lock(run.lock);
      run.bDialog = false;
    }
    if (nAnswer != 0) return;
    KX_TRACE_DETAIL("HandleCaError   Retry\n");
  }
}

bool CTvoQL3URLObject::StartGet(CRun& run, CWork& work, std::string& bytes) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::StartGet");
  bytes.clear();
  char chunk[kReadChunk];
  bool bEnded = false;
  while (!run.IsStopped()) {
    DWORD dwRead = 0;
    if (!::InternetReadFile(work.hRequest.Get(), chunk, kReadChunk, &dwRead)) {
      // Nothing was sent (the read has no answer to read), or the answer was cut off.
      const DWORD dwError = ::GetLastError();
      if (dwError == ERROR_INTERNET_INCORRECT_HANDLE_STATE || dwError == ERROR_INVALID_HANDLE) break;
      KX_TRACE_ERROR("CTvoQL3URLObject::StartGet: read failed", KX_VAR(dwError));
      bytes.clear();
      return false;
    }
    if (dwRead == 0) {
      bEnded = true;
      break;
    }
    bytes.append(chunk, dwRead);
  }
  if (bEnded && !kx::network::IsReplyComplete(work.hRequest.Get(), bytes.size())) {
    KX_TRACE_ERROR("CTvoQL3URLObject::StartGet: the reply was cut off");
    bytes.clear();
    return false;
  }
  const std::wstring strHead = kx::network::QueryReplyTrackingID(work.hRequest.Get());
  if (!kx::network::IsTrackingIDHeaderName(strHead)) {
    KX_TRACE_DETAIL("CTvoQL3URLObject::StartGet: trackingID:", KX_VAR(strHead.c_str()));
  }
  return true;
}

}  // namespace KXNetwork
