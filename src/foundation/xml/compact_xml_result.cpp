/*
 * Reads the result text of a reply and decides whether the reply counts as successful for its
 * request type. GetResultValue collects the elements of a tag, checks their number against the
 * rule for nType, checks their texts where the rule asks for it, and copies the first text out.
 * Types without a rule of their own expect exactly one element.
 */
#include <cwchar>
#include <iterator>

#include "foundation/xml/compact_xml.h"
#include "foundation/xml/text_buffer.h"
#include "platform/bstr.h"

using kx::platform::CComBSTR;

namespace {

// How many result elements a reply of each XML-interface request type carries, and whether all of
// them must report success.
struct ResultRule {
  int nType;
  long count;
  // True makes count a minimum; false demands exactly that many.
  bool atLeast;
  bool allSucceeded;
};

constexpr ResultRule kResultRules[] = {
    {31, 3, false, true}, {28, 2, false, true}, {23, 3, false, false}, {14, 2, false, false},
    {26, 1, true, false}, {33, 1, true, false}, {35, 1, true, false},
};
constexpr ResultRule kSingleResult = {0, 1, false, false};

constexpr wchar_t kSuccess[] = L"SUCCESS";
constexpr size_t kSuccessLength = std::size(kSuccess) - 1;

const ResultRule& RuleOf(int nType) {
  for (const ResultRule& rule : kResultRules) {
    if (rule.nType == nType) return rule;
  }
  return kSingleResult;
}

bool TextOfItem(IXMLDOMNodeList* list, long index, CComBSTR& text) {
  IXMLDOMNodePtr item;
  return SUCCEEDED(list->get_item(index, &item)) && item && SUCCEEDED(item->get_text(text.Put()));
}

bool ReportsSuccess(const CComBSTR& text) {
  // Only the first seven characters count, in either case, so "Success: done" passes and "SUCC"
  // fails on its length.
  return text.Length() >= kSuccessLength && _wcsnicmp(text, kSuccess, kSuccessLength) == 0;
}

}  // namespace

BOOL CXML::GetResultValue(const wchar_t* tag, WCHAR* value, size_t capacity, int nType) const {
  if (!tag || !value) return FALSE;
  const IXMLDOMNodeListPtr list = GetElementsByTagName(tag);
  long count = 0;
  if (!list || FAILED(list->get_length(&count))) return FALSE;
  const ResultRule& rule = RuleOf(nType);
  if (rule.atLeast ? count < rule.count : count != rule.count) return FALSE;

  // A failed check is remembered rather than returned at once, so the caller still receives the
  // first text in value along with FALSE.
  bool passed = true;
  if (rule.allSucceeded) {
    for (long i = 0; i < count && passed; ++i) {
      CComBSTR text;
      passed = TextOfItem(list.Get(), i, text) && ReportsSuccess(text);
    }
  }
  CComBSTR first;
  if (!TextOfItem(list.Get(), 0, first) || !kx::xml::CopyToBuffer(first, value, capacity)) return FALSE;
  return passed ? TRUE : FALSE;
}
