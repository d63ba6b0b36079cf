#include "siteapi/request/reply_document.h"

#include <oleauto.h>

#include <cstring>
#include <memory>

#include "foundation/text/conversions.h"
#include "foundation/xml/leading_number.h"
#include "foundation/xml/parser_settings.h"
#include "platform/bstr.h"

namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

struct SafeArrayDestroyer {
  void operator()(SAFEARRAY* p) const { ::SafeArrayDestroy(p); }
};

std::wstring NodeName(IXMLDOMNode* node) {
  CComBSTR name;
  if (FAILED(node->get_nodeName(name.Put())) || !name.Get()) return {};
  return std::wstring(name.Get(), name.Length());
}

std::wstring NodeText(IXMLDOMNode* node) {
  CComBSTR text;
  if (FAILED(node->get_text(text.Put())) || !text.Get()) return {};
  return std::wstring(text.Get(), text.Length());
}

// The element children of the first element of that tag, in order.
template <class F>
void ForEachChildOfFirst(const CXML& xml, const wchar_t* tag, F&& fn) {
  IXMLDOMNodeListPtr list = xml.GetElementsByTagName(tag);
  IXMLDOMNodePtr first;
  if (!list || list->get_item(0, first.GetAddressOf()) != S_OK || !first) return;
  IXMLDOMNodeListPtr children;
  if (FAILED(first->get_childNodes(children.GetAddressOf())) || !children) return;
  long count = 0;
  children->get_length(&count);
  for (long i = 0; i < count; ++i) {
    IXMLDOMNodePtr child;
    if (children->get_item(i, child.GetAddressOf()) != S_OK || !child) continue;
    DOMNodeType type = NODE_INVALID;
    if (FAILED(child->get_nodeType(&type)) || type != NODE_ELEMENT) continue;
    fn(child.Get());
  }
}

}  // namespace

namespace kx::siteapi {

bool LoadReplyAsBytes(CXML& xml, const std::wstring& strReply) {
  // The same document class as CXML; the text it yields after parsing loads as text.
  if (!xml.Init()) return false;
  const std::unique_ptr<char[]> bytes = WideToMultiByteAlloc(strReply.c_str(), CP_ACP);
  if (!bytes) return false;
  const size_t length = std::char_traits<char>::length(bytes.get());
  if (!kx::xml::HasPlausibleDeclaration(std::string_view(bytes.get(), length))) return false;
  ComPtr<IXMLDOMDocument> document;
  if (FAILED(::CoCreateInstance(kx::xml::kClsidDomDocument, nullptr, CLSCTX_ALL, __uuidof(IXMLDOMDocument),
                                reinterpret_cast<void**>(document.GetAddressOf()))) ||
      !kx::xml::PrepareForUntrustedText(document.Get())) {
    return false;
  }
  std::unique_ptr<SAFEARRAY, SafeArrayDestroyer> array(
      ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length)));
  if (!array) return false;
  void* data = nullptr;
  if (FAILED(::SafeArrayAccessData(array.get(), &data))) return false;
  std::memcpy(data, bytes.get(), length);
  ::SafeArrayUnaccessData(array.get());
  VARIANT source;
  ::VariantInit(&source);
  source.vt = VT_ARRAY | VT_UI1;
  source.parray = array.get();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (document->load(source, &loaded) != S_OK || loaded != VARIANT_TRUE) return false;
  CComBSTR text;
  if (FAILED(document->get_xml(text.Put())) || !text.Get()) return false;
  return xml.LoadXML(text.Get());
}

void ReadResponseDetails(const CXML& xml, CRequestParam& record, bool bMsgCode) {
  ForEachChildOfFirst(xml, L"serv:response", [&](IXMLDOMNode* child) {
    const std::wstring name = NodeName(child);
    if (name == L"serv:reason") {
      record.m_strReason = NodeText(child);
    } else if (name == L"serv:exceptionID") {
      record.m_nErrorCode = kx::xml::ReadLeadingInt32(NodeText(child).c_str());
      if (record.m_nErrorCode == kNoRecordExceptionId) record.m_nResult = 1;
    } else if (bMsgCode && name == L"MsgCode") {
      record.m_nErrorCode = kx::xml::ReadLeadingInt32(NodeText(child).c_str());
    } else if (name == L"serv:value") {
      record.m_nValue = kx::xml::ReadLeadingUInt32(NodeText(child).c_str());
    } else if (name == L"serv:subErrors") {
      ReadSubErrors(xml, record);
    }
  });
}

void ReadSubErrors(const CXML& xml, CRequestParam& record) {
  ForEachChildOfFirst(xml, L"serv:subErrors", [&](IXMLDOMNode* subError) {
    SubErrorItem item;
    bool found = false;
    IXMLDOMNodeListPtr parts;
    if (FAILED(subError->get_childNodes(parts.GetAddressOf())) || !parts) return;
    long count = 0;
    parts->get_length(&count);
    for (long i = 0; i < count; ++i) {
      IXMLDOMNodePtr part;
      if (parts->get_item(i, part.GetAddressOf()) != S_OK || !part) continue;
      const std::wstring name = NodeName(part.Get());
      if (name == L"serv:exceptionID") {
        item.m_nExceptionId = kx::xml::ReadLeadingUInt32(NodeText(part.Get()).c_str());
      } else if (name == L"serv:value") {
        item.m_nValue = kx::xml::ReadLeadingInt32(NodeText(part.Get()).c_str());
      } else if (name == L"serv:reason") {
        item.m_strReason = NodeText(part.Get());
      } else {
        continue;
      }
      found = true;
    }
    if (found) record.AddSubError(item);
  });
}

}  // namespace kx::siteapi
