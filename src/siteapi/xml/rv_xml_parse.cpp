// The XML-interface client's reply parsing, on the request's worker thread.
#include <windows.h>

#include <string>

#include "foundation/trace/trace.h"
#include "foundation/xml/compact_xml.h"
#include "siteapi/request/reply_document.h"
#include "siteapi/url/url_types.h"
#include "siteapi/xml/error_normalise.h"
#include "siteapi/xml/rv_xml_ctrl.h"
#include "siteapi/xml/xml_dump.h"

using namespace kx::siteapi;

namespace {

constexpr wchar_t kSuccess[] = L"SUCCESS";
constexpr size_t kSuccessLength = 7;
// The result element's text, which is "SUCCESS" or "FAILURE", fits with room to spare.
constexpr size_t kResultCapacity = 1024;

}  // namespace

void CRvXMLCtrl::DoParse(LPCWSTR lpszReply, void* pParam) {
  KX_SCOPE("CRvXMLCtrl::DoParse");
  if (!lpszReply || !pParam) return;
  const CParseLock lock(*this);
  const std::wstring strReply = lpszReply;
  _ParseResp(strReply, static_cast<CXMLParam*>(pParam));
}

int CRvXMLCtrl::_ParseResp(const std::wstring& strReply, CXMLParam* pRecord) {
  if (!pRecord) return 0;
  const int nType = pRecord->GetType();
  KX_SCOPE("CRvXMLCtrl::_ParseResp", KX_NAMED("nPackType", nType));
  if (strReply.empty()) return 0;
  CXML xml;
  if (!xml.LoadXML(strReply.c_str())) {
    KX_TRACE_DETAIL("CRvXMLCtrl::_ParseResp--xml.LoadXML is fail!");
    if (strReply.find(kSuccess) == std::wstring::npos || !LoadReplyAsBytes(xml, strReply)) return 0;
    KX_TRACE_DETAIL("CRvXMLCtrl::_ParseResp--xml.Load is successful!");
  }
  if (nType != kPacketLoginTicket && IsXMLDumpEnabled()) WriteXmlDump(L"resp.xml", strReply);
  if (CheckResult(xml, pRecord, nType) == 0) return 0;
  ParseTypeReply(xml, strReply, *pRecord, nType);
  return static_cast<int>(pRecord->m_nResult);
}

int CRvXMLCtrl::CheckResult(CXML& xml, CXMLParam* pRecord, int nType) {
  NormaliseErrorIds(xml);
  WCHAR szResult[kResultCapacity] = {};
  if (!xml.GetResultValue(L"serv:result", szResult, kResultCapacity, nType)) {
    return static_cast<int>(pRecord->m_nResult);
  }
  if (::_wcsnicmp(szResult, kSuccess, kSuccessLength) == 0) {
    pRecord->m_nResult = 1;
  } else {
    ReadResponseDetails(xml, *pRecord, false);
  }
  return static_cast<int>(pRecord->m_nResult);
}
