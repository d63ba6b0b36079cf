// Reading the fields of XML-interface replies: texts of elements and of children, the service
// words, and the two truth rules of the replies. Worker thread (the document's).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/xml/dom_types.h"

class CXML;

namespace kx::siteapi {

// The text of the only element of that tag; false, value untouched, when there is none.
bool ReadText(const CXML& xml, const wchar_t* pszTag, std::wstring& value);
// The text of the only child of the only parent element; false, value untouched, when missing.
bool ReadChildText(const CXML& xml, const wchar_t* pszParent, const wchar_t* pszChild, std::wstring& value);
// The text begins with "true" in any letter case.
bool BeginsWithTrue(const std::wstring& text);
// The service word's number: GatherHall 1, LearnHall 2, HelpHall 3, TradeHall 4, StageHall 5.
std::optional<int> ServiceNumber(const std::wstring& text);

// A node's qualified name and its text; empty when the parser gives none.
std::wstring NodeName(IXMLDOMNode* pNode);
std::wstring NodeText(IXMLDOMNode* pNode);
// The element children of a node, in order.
std::vector<IXMLDOMNodePtr> ElementChildren(IXMLDOMNode* pNode);
// The nodes of a list, in order.
std::vector<IXMLDOMNodePtr> ListNodes(const IXMLDOMNodeListPtr& pList);

}  // namespace kx::siteapi
