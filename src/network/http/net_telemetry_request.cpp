// What a record keeps of the request text: never the values of a form, only its first pair's
// name and value text up to the first "&", and for the XML interface only the request types.
#include <windows.h>

#include <wrl/client.h>

#include "foundation/trace/trace.h"
#include "foundation/xml/ms_dom.h"
#include "network/http/net_telemetry.h"

namespace {

constexpr wchar_t kXmlServicePath[] = L"/xmlservice";
constexpr wchar_t kBodyContentPath[] = L"//serv:message/body/bodyContent";
constexpr wchar_t kTypeAttribute[] = L"xsi:type";
constexpr wchar_t kBindingPrefix[] = L"java:com.tavro.service.binding.";

// False when the text is no document or has no list of body contents to read.
bool RequestTypesOf(const CStringEx& strXml, CStringEx& strTypes) {
  Microsoft::WRL::ComPtr<IUnknown> doc;
  CMSDom::MSDomCreate(kx::platform::CComBSTR(strXml.GetString()), doc.GetAddressOf());
  Microsoft::WRL::ComPtr<IUnknown> root;
  Microsoft::WRL::ComPtr<IUnknown> list;
  if (!doc || FAILED(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf())) ||
      FAILED(CMSDom::GetNodeList(root.Get(), kBodyContentPath, list.GetAddressOf())) || !list) {
    return false;
  }
  const int count = CMSDom::GetNodeListCount(list.Get());
  const int prefixLength = static_cast<int>(wcslen(kBindingPrefix));
  for (int i = 0; i < count; ++i) {
    Microsoft::WRL::ComPtr<IUnknown> node;
    if (FAILED(CMSDom::GetNodeFromList(list.Get(), i, node.GetAddressOf()))) continue;
    CStringEx strType;
    if (SUCCEEDED(CMSDom::GetNodeAttribute(node.Get(), kTypeAttribute, strType)) &&
        CStringEx::StrNCmp(strType.GetString(), kBindingPrefix, prefixLength) == 0) {
      strTypes += strType.Mid(prefixLength);
      strTypes += L";";
    }
  }
  return true;
}

}  // namespace

void CNetTelemetry::UpdateRequestInfo() {
  if (m_strRequest.GetLength() == 0) return;
  if (m_strApi.Find(kXmlServicePath) < 0) {
    const int amp = m_strRequest.Find(L'&');
    if (amp < 0) {
      m_strRequest.Empty();
    } else {
      m_strRequest = m_strRequest.Left(amp);
      m_strRequest += L";";
    }
  } else {
    const CStringEx strXml = m_strRequest;
    m_strRequest.Empty();
    if (!RequestTypesOf(strXml, m_strRequest)) return;
  }
  KX_TRACE_DETAIL("US20484 CNetTelemetry::UpdateRequestInfo",
                  KX_NAMED("m_strRequest", m_strRequest.GetString()));
}
