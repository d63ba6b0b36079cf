// The XML-interface client's synchronous exchange.
#include <windows.h>

#include <memory>
#include <string>

#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace {

struct CReleaseRequest {
  void operator()(CHttpGet* pGet) const { pGet->Release(); }
};

}  // namespace

BOOL CRvXMLCtrl::DoXMLExchange(CXMLParam* pRecord) {
  KX_SCOPE("CRvXMLCtrl::DoXMLExchange");
  if (!pRecord) return FALSE;
  const CParseLock lock(*this);
  pRecord->m_strRequestUrl = ServiceUrl(*pRecord);
  const std::unique_ptr<CHttpGet, CReleaseRequest> pGet(new (std::nothrow) CHttpGet());
  if (!pGet) return FALSE;
  const bool bProxy = m_bUseProxyAuth != FALSE;
  if (!pGet->Open(pRecord->m_strRequestUrl.c_str(), bProxy ? m_strProxyUser.c_str() : nullptr,
                  bProxy ? m_strProxyPassword.c_str() : nullptr, L"POST")) {
    return FALSE;
  }
  std::wstring strBody;
  if (!_PackRequest(strBody, pRecord)) return FALSE;
  const CWideToUtf8 utf8(strBody.c_str());
  const char* pBytes = utf8.Get() ? utf8.Get() : "";
  if (!pGet->WriteSimple(pBytes, static_cast<DWORD>(std::char_traits<char>::length(pBytes)))) return FALSE;
  CStringEx strReply;
  pGet->Read(strReply);
  return _ParseResp(strReply.GetString(), pRecord) != 0;
}
