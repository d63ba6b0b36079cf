#include "network/oauth/xml_root.h"

#include "foundation/xml/ms_dom.h"

namespace kx::oauth {

bool LoadXmlRoot(const wchar_t* lpszXml, Microsoft::WRL::ComPtr<IUnknown>& root) {
  root.Reset();
  if (!lpszXml || *lpszXml == L'\0') return false;
  Microsoft::WRL::ComPtr<IUnknown> doc;
  if (FAILED(CMSDom::MSDomCreate(CMSDom::CComBSTR(lpszXml), doc.GetAddressOf()))) return false;
  return SUCCEEDED(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf()));
}

CStringEx XmlText(IUnknown* node, const wchar_t* lpszPath) {
  CStringEx strValue;
  if (node) CMSDom::GetChildNodeValue(node, CMSDom::CComBSTR(lpszPath), strValue);
  return strValue;
}

}  // namespace kx::oauth
