// The XML-interface client's completion of requests, on the user-interface thread.
#include <windows.h>

#include <cstring>
#include <string>

#include "foundation/trace/trace.h"
#include "siteapi/request/site_messages.h"
#include "siteapi/request/site_oauth.h"
#include "siteapi/xml/rv_xml_ctrl.h"

using namespace kx::siteapi;

void CRvXMLCtrl::OnOpened(IHttpGet* pGet, LPCWSTR lpszReply) {
  KX_SCOPE("CRvXMLCtrl::OnOpened");
  const std::wstring strReply = lpszReply ? lpszReply : L"";
  if (!pGet) return;
  auto* pRecord = static_cast<CXMLParam*>(RecordOf(pGet));
  if (!pRecord) {
    RemoveHttpGet(pGet);
    return;
  }
  const bool bCanRetry = pRecord->m_nRetry < 1;
  // Only a request that carried a token can be helped by a new one.
  if (pRecord->m_bSentToken && SaysTokenExpired(strReply)) {
    KX_TRACE_INFO("AccessToken Expired", KX_NAMED("function", "CRvXMLCtrl::OnOpened"));
    if (bCanRetry) {
      RemoveHttpGet(pGet);
      AddToVecXMLParams(pRecord);
      DoRefreshOAuth();
      return;
    }
    KX_TRACE_WARNING("CRvXMLCtrl::OnOpened", KX_VAR(bCanRetry));
  }
  pRecord->m_nStatus = static_cast<int>(pGet->m_dwStatus.load());
  RemoveHttpGet(pGet);
  Notify(pRecord, strReply.c_str());
}

void CRvXMLCtrl::Notify(CXMLParam* pRecord, LPCWSTR lpszReply) {
  if (!pRecord) return;
  const WPARAM wParam =
      MAKEWPARAM(pRecord->m_nResult & 0xFFFF, static_cast<unsigned>(pRecord->GetType()) & 0xFFFF);
  wchar_t* pCopy = nullptr;
  LPARAM lParam = 0;
  if (static_cast<UINT>(pRecord->GetType()) == kSiteTypeQuery) {
    const size_t length = lpszReply ? std::wcslen(lpszReply) : 0;
    pCopy = new (std::nothrow) wchar_t[length + 1];
    if (pCopy) {
      if (length) std::wmemcpy(pCopy, lpszReply, length);
      pCopy[length] = L'\0';
    }
    lParam = reinterpret_cast<LPARAM>(pCopy);
  } else {
    lParam = GetPostParam(pRecord);
  }
  bool bPosted = false;
  if (pRecord->m_hWnd && ::IsWindow(pRecord->m_hWnd)) {
    KX_TRACE_DETAIL("Send WM_XMLRESPONSE to parent window.");
    bPosted = ::PostMessageW(pRecord->m_hWnd, WM_XMLRESPONSE, wParam, lParam) != FALSE;
  }
  if (!bPosted) {
    delete[] pCopy;
    if (!pCopy && lParam) reinterpret_cast<CXMLParam*>(lParam)->Release();
  }
  // A posted message hands its copy to the receiver, which frees it.
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
  pRecord->Release();
}

void CRvXMLCtrl::OnGetOAuthToken(long hr) {
  KX_SCOPE("CRvXMLCtrl::OnGetOAuthToken", KX_NAMED("(int)hr", static_cast<int>(hr)));
  const std::vector<CXMLParam*> records = m_vecXMLParam.TakeAll();
  KX_TRACE_INFO("CRvXMLCtrl::OnGetOAuthToken", KX_NAMED("m_vecXMLParam.size()", records.size()));
  if (hr < 0) {
    HWND hLastWnd = nullptr;
    for (CXMLParam* pRecord : records) {
      hLastWnd = pRecord->m_hWnd;
      Notify(pRecord, L"");
    }
    if (hLastWnd && ::IsWindow(hLastWnd)) {
      ::PostMessageW(hLastWnd, WM_OAUTHFAILED, static_cast<WPARAM>(static_cast<LONG_PTR>(hr)), 0);
    }
    return;
  }
  for (CXMLParam* pRecord : records) {
    ++pRecord->m_nRetry;
    const int nType = pRecord->GetType();
    if (pRecord->IsStale()) {
      // Its host has waited long enough: answered as a failure, not sent any more.
      Notify(pRecord, L"");
      continue;
    }
    // Whatever this send ends with is its own answer, also a time-out or a failed connection.
    pRecord->ResetReply();
    AddOneHttpGet(pRecord->m_hWnd, static_cast<UINT>(nType), pRecord);
    KX_TRACE_INFO("Call", KX_NAMED("function", "CRvXMLCtrl::OnGetOAuthToken"),
                  KX_NAMED("pParam->GetType()", nType));
  }
}
