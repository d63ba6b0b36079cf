/*
 * Turns MSXML nodes and elements of a parsed reply into plain strings, numbers and vectors for the
 * reply parsers. The two Read functions report a missing element by false, while the node
 * functions turn a null node or a failed call into an empty result. ElementChildren and ListNodes
 * return vectors of owning pointers, which callers can walk without further COM error checks.
 */
#include "siteapi/xml/xml_reply_reading.h"

#include <windows.h>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/dom_children.h"
#include "platform/bstr.h"

namespace kx::siteapi {

bool ReadText(const CXML& xml, const wchar_t* pszTag, std::wstring& value) {
  // Reading into a local keeps the caller's value intact even if the failed lookup wrote
  // something.
  std::wstring text;
  if (!xml.GetNodeValue(pszTag, text)) return false;
  value = std::move(text);
  return true;
}

bool ReadChildText(const CXML& xml, const wchar_t* pszParent, const wchar_t* pszChild, std::wstring& value) {
  std::wstring text;
  if (!xml.GetChildNodeValue(pszParent, pszChild, text)) return false;
  value = std::move(text);
  return true;
}

// Only the first four characters count, so "TrueValue" passes, while "1" and "yes" do not.
bool BeginsWithTrue(const std::wstring& text) { return ::_wcsnicmp(text.c_str(), L"true", 4) == 0; }

std::optional<int> ServiceNumber(const std::wstring& text) {
  struct Service {
    const wchar_t* pszWord;
    int nNumber;
  };
  static constexpr Service kServices[] = {
      {L"GatherHall", 1}, {L"LearnHall", 2}, {L"HelpHall", 3}, {L"TradeHall", 4}, {L"StageHall", 5},
  };
  for (const Service& service : kServices) {
    // The comparison is exact: "HelpHall" gives 3, but "helphall" gives no number.
    if (text == service.pszWord) return service.nNumber;
  }
  return std::nullopt;
}

std::wstring NodeName(IXMLDOMNode* pNode) {
  kx::platform::CComBSTR name;
  if (!pNode || FAILED(pNode->get_nodeName(name.Put())) || !name.Get()) return {};
  return std::wstring(name.Get(), name.Length());
}

std::wstring NodeText(IXMLDOMNode* pNode) {
  kx::platform::CComBSTR text;
  // A COM call can succeed and still hand back no string, so the pointer is tested apart from the
  // result.
  if (!pNode || FAILED(pNode->get_text(text.Put())) || !text.Get()) return {};
  return std::wstring(text.Get(), text.Length());
}

std::vector<IXMLDOMNodePtr> ElementChildren(IXMLDOMNode* pNode) {
  std::vector<IXMLDOMNodePtr> children;
  std::vector<IXMLDOMNodePtr> elements;
  if (!pNode) return elements;
  kx::xml::SnapshotChildren(pNode, children);
  for (IXMLDOMNodePtr& pChild : children) {
    // Text and comment nodes between the elements are dropped here.
    if (kx::xml::NodeTypeOf(pChild.Get()) == NODE_ELEMENT) elements.push_back(std::move(pChild));
  }
  return elements;
}

std::vector<IXMLDOMNodePtr> ListNodes(const IXMLDOMNodeListPtr& pList) {
  std::vector<IXMLDOMNodePtr> nodes;
  long nCount = 0;
  if (!pList || FAILED(pList->get_length(&nCount))) return nodes;
  for (long i = 0; i < nCount; ++i) {
    IXMLDOMNodePtr pNode;
    // Items that fail or come back null are skipped, so the result can be shorter than nCount.
    if (SUCCEEDED(pList->get_item(i, pNode.GetAddressOf())) && pNode) nodes.push_back(std::move(pNode));
  }
  return nodes;
}

}  // namespace kx::siteapi
