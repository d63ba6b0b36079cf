/*
 * Writes a time zone as child elements of an XML node and reads it back. One table of names and
 * member pointers drives both directions for the dates, so writer and reader agree on each field.
 * Writing appends straight to the caller's node, whereas reading fills a local zone and hands it
 * over at the end. The reader also accepts a date stored as a single VariantTime number.
 */
#include <windows.h>

#include <oleauto.h>

#include <string>

#include "foundation/time/time_api.h"
#include "foundation/time/zone_name_field.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom.h"
#include "platform/bstr.h"

using kx::platform::CComBSTR;
using kx::time::SetZoneName;
using kx::time::ZoneNameText;
using Microsoft::WRL::ComPtr;

namespace {

// A VariantTime is a full date and cannot carry year 0, the mark of a yearly rule in
// TIME_ZONE_INFORMATION, so this year stands in for it.
constexpr WORD kYearOfYearlyRule = 2000;  // in a date written as one VariantTime number

// The fields of a SYSTEMTIME in the order of the child elements.
struct DateField {
  const wchar_t* name;
  // A pointer to member lets one loop read or write whichever WORD of a SYSTEMTIME the table row
  // names.
  WORD SYSTEMTIME::* field;
};
// The order here is the order of the written elements. Reading finds each child by name, so it
// does not depend on it.
constexpr DateField kDateFields[] = {
    {L"Year", &SYSTEMTIME::wYear},           {L"Month", &SYSTEMTIME::wMonth},
    {L"DayOfWeek", &SYSTEMTIME::wDayOfWeek}, {L"Day", &SYSTEMTIME::wDay},
    {L"Hour", &SYSTEMTIME::wHour},           {L"Minute", &SYSTEMTIME::wMinute},
    {L"Second", &SYSTEMTIME::wSecond},       {L"Milliseconds", &SYSTEMTIME::wMilliseconds},
};

// Appends an element with the text (none for NULL) as the parent's last child.
ComPtr<IXMLDOMNode> AppendElement(IXMLDOMNode* parent, const wchar_t* name, const wchar_t* text) {
  ComPtr<IXMLDOMDocument> document;
  // A document node has no owner document; in that case the parent itself is asked for its
  // document interface.
  if (FAILED(parent->get_ownerDocument(document.GetAddressOf())) || !document) {
    document = kx::xml::QueryAs<IXMLDOMDocument>(parent);
  }
  if (!document) return nullptr;
  ComPtr<IXMLDOMElement> element;
  if (FAILED(document->createElement(CComBSTR(name), element.GetAddressOf())) || !element) return nullptr;
  // The text is set before the element is attached, so a failure here leaves the parent's children
  // as they were.
  if (text && FAILED(element->put_text(CComBSTR(text)))) return nullptr;
  ComPtr<IXMLDOMNode> added;
  if (FAILED(parent->appendChild(element.Get(), added.GetAddressOf())) || !added) return nullptr;
  return added;
}

bool AppendNumber(IXMLDOMNode* parent, const wchar_t* name, long value) {
  return AppendElement(parent, name, std::to_wstring(value).c_str()) != nullptr;
}

bool AppendDate(IXMLDOMNode* parent, const wchar_t* name, const SYSTEMTIME& date) {
  // The element gets no text of its own; it only holds the eight number children. A failure in the
  // loop leaves those already appended in place.
  const ComPtr<IXMLDOMNode> element = AppendElement(parent, name, nullptr);
  if (!element) return false;
  for (const DateField& field : kDateFields) {
    if (!AppendNumber(element.Get(), field.name, date.*field.field)) return false;
  }
  return true;
}

void ReadDate(IUnknown* node, const wchar_t* name, SYSTEMTIME& date) {
  date = SYSTEMTIME{};
  const std::wstring element = name;
  // The presence of the Year child decides, not its value: a yearly rule is written with Year 0
  // and must still be read field by field.
  if (CMSDom::IsNode(node, (element + L"/Year").c_str())) {
    for (const DateField& field : kDateFields) {
      // Declared inside the loop so that each field starts from 0 rather than from the previous
      // field's number.
      LONG value = 0;
      CMSDom::GetChildNodeValue(node, (element + L"/" + field.name).c_str(), value);
      date.*field.field = static_cast<WORD>(value);
    }
    return;
  }
  // The older form: the whole date as one VariantTime.
  double variantTime = 0.0;
  // The date stays all zero here. A StandardDate with month 0 makes the daylight test treat the
  // zone as having no daylight time.
  if (FAILED(CMSDom::GetChildNodeValue(node, name, variantTime))) return;
  if (!::VariantTimeToSystemTime(variantTime, &date)) {
    // Clears whatever the failed conversion may have left in the date.
    date = SYSTEMTIME{};
    return;
  }
  // Applies to the single-number form only; with a Year child, 2000 remains an absolute year.
  if (date.wYear == kYearOfYearlyRule) date.wYear = 0;
}

}  // namespace

BOOL CTimeApi::TimeZone2XML(const TIME_ZONE_INFORMATION* pZone, IUnknown* pNode) {
  const ComPtr<IXMLDOMNode> node = kx::xml::QueryAs<IXMLDOMNode>(pNode);
  if (!pZone || !node) {
    ::OutputDebugStringW(L"CTimeApi::TimeZone2XML: input para is NULL!\n");
    return FALSE;
  }
  IXMLDOMNode* parent = node.Get();
  // The chain stops at the first failure, and elements written before it remain under the node.
  // Nothing existing is replaced, so writing twice to one node gives two sets of elements.
  const bool written = AppendNumber(parent, L"Bias", pZone->Bias) &&
                       AppendElement(parent, L"StandardName", ZoneNameText(pZone->StandardName)) &&
                       AppendDate(parent, L"StandardDate", pZone->StandardDate) &&
                       AppendNumber(parent, L"StandardBias", pZone->StandardBias) &&
                       AppendElement(parent, L"DaylightName", ZoneNameText(pZone->DaylightName)) &&
                       AppendDate(parent, L"DaylightDate", pZone->DaylightDate) &&
                       AppendNumber(parent, L"DaylightBias", pZone->DaylightBias);
  return written ? TRUE : FALSE;
}

BOOL CTimeApi::XML2TimeZone(IUnknown* pNode, TIME_ZONE_INFORMATION* pZone) {
  if (!pNode || !pZone) {
    ::OutputDebugStringW(L"CTimeApi::XML2TimeZone: input para is NULL!\n");
    return FALSE;
  }
  // Filled separately, so the caller's zone is untouched when FALSE is returned.
  TIME_ZONE_INFORMATION zone{};
  LONG value = 0;
  // Bias is the one required element; failures to read the others are not reported.
  if (FAILED(CMSDom::GetChildNodeValue(pNode, L"Bias", value))) return FALSE;
  zone.Bias = value;
  // Reset before each optional read, so that a missing bias does not take over the number read
  // before it, such as a Bias of 300.
  value = 0;
  CMSDom::GetChildNodeValue(pNode, L"StandardBias", value);
  zone.StandardBias = value;
  value = 0;
  CMSDom::GetChildNodeValue(pNode, L"DaylightBias", value);
  zone.DaylightBias = value;
  CStringEx name;
  CMSDom::GetChildNodeValue(pNode, L"StandardName", name);
  SetZoneName(zone.StandardName, name);
  CMSDom::GetChildNodeValue(pNode, L"DaylightName", name);
  SetZoneName(zone.DaylightName, name);
  ReadDate(pNode, L"StandardDate", zone.StandardDate);
  ReadDate(pNode, L"DaylightDate", zone.DaylightDate);
  *pZone = zone;
  return TRUE;
}
