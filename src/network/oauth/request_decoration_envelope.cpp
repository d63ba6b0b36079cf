// The access token in place of the session ticket in an XML request envelope.
#include <wrl/client.h>

#include "foundation/xml/ms_dom.h"
#include "network/oauth/request_decoration.h"
#include "platform/bstr.h"
#include "platform/com_init.h"

CStringEx ReplaceSessionTicketWithAccessToken(const wchar_t* lpszBody, const wchar_t* lpszAccessToken) {
  const CStringEx strBody(lpszBody);
  if (strBody.GetLength() == 0) return strBody;
  const kx::platform::CComInit com;
  Microsoft::WRL::ComPtr<IUnknown> doc;
  const HRESULT hrLoad = CMSDom::MSDomCreate(kx::platform::CComBSTR(lpszBody), doc.GetAddressOf());
  Microsoft::WRL::ComPtr<IUnknown> root;
  Microsoft::WRL::ComPtr<IUnknown> context;
  if (FAILED(hrLoad) || FAILED(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf())) ||
      FAILED(CMSDom::SelectSingleChild(root.Get(), L"header/securityContext", context.GetAddressOf()))) {
    return strBody;
  }
  CMSDom::RemoveNodes(context.Get(), L"sessionTicket");
  if (!CMSDom::IsNode(context.Get(), L"tavroAccessToken")) {
    CMSDom::CreateNode(context.Get(), L"tavroAccessToken", lpszAccessToken ? lpszAccessToken : L"", nullptr);
  }
  kx::platform::CComBSTR bstrXml;
  if (FAILED(CMSDom::GetXML(doc.Get(), bstrXml.Put()))) return strBody;
  return CStringEx(bstrXml.Get());
}
