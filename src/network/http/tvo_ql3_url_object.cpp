#include "network/http/tvo_ql3_url_object.h"

#include <comdef.h>

#include <exception>

#include "foundation/system/detached_worker.h"
#include "foundation/trace/trace.h"
#include "network/http/cert_module.h"

namespace KXNetwork {

namespace {

constexpr DWORD kUrlComponentsSize = 104;
constexpr DWORD kDefaultTimeoutSeconds = 30;
constexpr DWORD kMillisecondsPerSecond = 1000;
constexpr int kFirstSoapMode = 2;
constexpr int kLastSoapMode = 9;

bool EqualsNoCase(const std::wstring& a, const wchar_t* b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

CTvoQL3URLObject::CQLURL::~CQLURL() { ::OutputDebugStringW(L"CTvoQL3URLObject::CQLURL::~CQLURL()\n"); }

BOOL CTvoQL3URLObject::CQLURL::Crack(const std::wstring& url) {
  m_bCracked = FALSE;
  const size_t units = url.size() + 1;
  for (auto* buffer : {&m_scheme, &m_host, &m_user, &m_password, &m_path, &m_extra})
    buffer->assign(units, L'\0');
  m_parts = URL_COMPONENTSW{};
  m_parts.dwStructSize = kUrlComponentsSize;
  m_parts.lpszScheme = m_scheme.data();
  m_parts.dwSchemeLength = static_cast<DWORD>(units);
  m_parts.lpszHostName = m_host.data();
  m_parts.dwHostNameLength = static_cast<DWORD>(units);
  m_parts.lpszUserName = m_user.data();
  m_parts.dwUserNameLength = static_cast<DWORD>(units);
  m_parts.lpszPassword = m_password.data();
  m_parts.dwPasswordLength = static_cast<DWORD>(units);
  m_parts.lpszUrlPath = m_path.data();
  m_parts.dwUrlPathLength = static_cast<DWORD>(units);
  m_parts.lpszExtraInfo = m_extra.data();
  m_parts.dwExtraInfoLength = static_cast<DWORD>(units);
  m_bCracked = ::InternetCrackUrlW(url.c_str(), 0, 0, &m_parts);
  return m_bCracked;
}

CTvoQL3URLObject::CTvoQL3URLObject() {
  put_Timeout(kDefaultTimeoutSeconds);
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::CTvoQL3URLObject");
  kx::network::cert_module::HookInternetErrDlgProc(TRUE);
}

CTvoQL3URLObject::~CTvoQL3URLObject() {
  KX_SCOPE("CTvoQL3URLObject::~CTvoQL3URLObject()\n");
  kx::network::cert_module::HookInternetErrDlgProc(FALSE);
}

HRESULT CTvoQL3URLObject::put_CodePage(UINT nCodePage) {
  m_nCodePage = nCodePage;
  return S_OK;
}

HRESULT CTvoQL3URLObject::put_XmlBody(VARIANT_BOOL bXml) {
  m_bXmlBody = bXml == VARIANT_TRUE;
  return S_OK;
}

HRESULT CTvoQL3URLObject::Reserved() { return S_OK; }

HRESULT CTvoQL3URLObject::get_Option(DWORD* pdwOption) {
  if (pdwOption) *pdwOption = m_dwOption;
  return S_OK;
}

HRESULT CTvoQL3URLObject::put_Option(DWORD dwOption) {
  m_dwOption = dwOption;
  return S_OK;
}

HRESULT CTvoQL3URLObject::Abort() {
  if (m_run) {
    const std::lock_guard<std::mutex> lock(m_run->lock);
    m_run->bAborted = true;
    ::SetEvent(m_run->hStop.Get());
  }
  m_hThread.Reset();
  return S_OK;
}

HRESULT CTvoQL3URLObject::get_ParentWindow(HWND* phWnd) {
  if (phWnd) *phWnd = m_hParent;
  return S_OK;
}

HRESULT CTvoQL3URLObject::put_ParentWindow(long hWnd) {
  m_hParent = reinterpret_cast<HWND>(static_cast<LONG_PTR>(hWnd));
  return S_OK;
}

HRESULT CTvoQL3URLObject::get_Timeout(DWORD* pdwSeconds) {
  if (pdwSeconds) *pdwSeconds = m_dwTimeoutMs / kMillisecondsPerSecond;
  return S_OK;
}

HRESULT CTvoQL3URLObject::put_Timeout(DWORD dwSeconds) {
  m_dwTimeoutMs = dwSeconds * kMillisecondsPerSecond;
  return S_OK;
}

HRESULT CTvoQL3URLObject::get_ForceHttps(BOOL* pbForce) {
  if (pbForce) *pbForce = m_bForceHttps;
  return S_OK;
}

HRESULT CTvoQL3URLObject::put_ForceHttps(BOOL bForce) {
  m_bForceHttps = bForce;
  return S_OK;
}

HRESULT CTvoQL3URLObject::SetRequestHeaders(BSTR headers) {
  m_bstrHeaders.Attach(headers ? ::SysAllocStringLen(headers, ::SysStringLen(headers)) : nullptr);
  return S_OK;
}

void CTvoQL3URLObject::GetResponse(BSTR* pOut) {
  if (!pOut) return;
  ::SysFreeString(*pOut);
  *pOut = nullptr;
  const BSTR copy = ::SysAllocStringByteLen(reinterpret_cast<const char*>(m_bstrReply.Get()),
                                            ::SysStringByteLen(m_bstrReply.Get()));
  if (!copy) throw _com_error(E_OUTOFMEMORY);
  *pOut = copy;
}

std::wstring CTvoQL3URLObject::ForceHttpsUrl(const std::wstring& url) {
  constexpr size_t kShortestRewritten = 5;
  if (url.size() < kShortestRewritten) return url;
  const size_t mark = url.find(L"://");
  if (mark == std::wstring::npos || mark == 0) return L"HTTPS://" + url;
  const std::wstring scheme = url.substr(0, mark);
  if (EqualsNoCase(scheme, L"http")) return L"HTTPS" + url.substr(mark);
  if (EqualsNoCase(scheme, L"https")) return url;
  return L"HTTPS://" + url;
}

HRESULT CTvoQL3URLObject::Get(BSTR url, BSTR body, int nMode) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::Get");
  if (m_hThread) {
    KX_TRACE_WARNING("CTvoQL3URLObject::Get:   URL is working. Can not work on another request.\n");
    return E_FAIL;
  }
  auto run = std::make_shared<CRun>();
  run->hDone.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  run->hStop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!run->hDone || !run->hStop) return E_OUTOFMEMORY;
  m_run = run;

  if (nMode == 0) {
    m_bXmlBody = FALSE;
    m_nSoapIndex = -1;
  } else if (nMode == 1) {
    m_bXmlBody = TRUE;
    m_nSoapIndex = -1;
  } else if (nMode >= kFirstSoapMode && nMode <= kLastSoapMode) {
    m_nSoapIndex = nMode - kFirstSoapMode;
  }
  m_strUrl = url ? url : L"";
  m_strBody = body ? body : L"";
  if (m_bForceHttps) m_strUrl = ForceHttpsUrl(m_strUrl.GetString()).c_str();
  m_bProcessed = FALSE;

  auto work = std::make_shared<CWork>();
  work->url = work->originalUrl = m_strUrl.GetString();
  work->body = m_strBody.GetString();
  work->extraHeaders = m_bstrHeaders.Get() ? m_bstrHeaders.Get() : L"";
  work->bForceHttps = m_bForceHttps != FALSE;
  work->bXmlBody = m_bXmlBody != FALSE;
  work->nSoapIndex = m_nSoapIndex;
  work->nCodePage = m_nCodePage;
  work->hParent = m_hParent;
  try {
    m_hThread = kx::system::StartDetachedWorkerThread(
        [self = shared_from_this(), run, work] { ThreadProcGetURL(self, run, work); });
  } catch (const std::exception& e) {
    KX_TRACE_ERROR("Create thread failed.\n", KX_NAMED("what", e.what()));
    const std::lock_guard<std::mutex> lock(run->lock);
    run->nResult = kResultNoThread;
    run->bDone = true;
    ::SetEvent(run->hDone.Get());
  }

  if (::WaitForSingleObject(run->hDone.Get(), m_dwTimeoutMs) == WAIT_TIMEOUT) OnTimeOut(*run);
  ProcessResult();
  return S_OK;
}

void CTvoQL3URLObject::OnTimeOut(CRun& run) {
  KX_SCOPE("KXNetwork::CTvoQL3URLObject::OnTimeOut");
  const std::lock_guard<std::mutex> lock(run.lock);
  if (m_bProcessed || run.bDone) return;
  run.bDone = true;
  run.bTimedOut = true;
  run.nResult = kResultTimeout;
  run.bytes.clear();
  ::SetEvent(run.hStop.Get());
  ::SetEvent(run.hDone.Get());
}

}  // namespace KXNetwork
