// CQLXML: life cycle, text forms, reading from text and writing into documents.
#include "foundation/xml/ql_xml.h"

#include <comdef.h>

#include <string>

#include "foundation/xml/ql_xml_escape.h"
#include "foundation/xml/ql_xml_parser.h"
#include "platform/bstr.h"

namespace {

using kx::platform::CComBSTR;

// Throws the document's error, as the callers of SaveToDOM expect.
void Check(HRESULT hr) {
  if (FAILED(hr)) throw _com_error(hr);
}

CComBSTR ToBstr(const CStringEx& text) {
  CComBSTR copy(text.GetString());
  if (!copy.Get()) throw _com_error(E_OUTOFMEMORY);
  return copy;
}

}  // namespace

CQLXML::CQLXML() = default;

CQLXML::~CQLXML() = default;

void CQLXML::LoadXML(const wchar_t* text) {
  RemoveAllChildren();
  if (!text) {
    m_strName.Empty();
    m_strValue.Empty();
    m_strXML.Empty();
    return;
  }
  kx::xml::CQLXMLParser parser(text);
  std::wstring left;
  parser.ParseAll(*this, left);
}

void CQLXML::LoadXML(const CStringEx& text) { LoadXML(text.GetString()); }

int CQLXML::Parse(CStringEx& text) {
  kx::xml::CQLXMLParser parser(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
  std::wstring left;
  const int result = parser.ParseAll(*this, left);
  text = left.c_str();
  return result;
}

int CQLXML::SaveToDOM(IXMLDOMDocument* document, IXMLDOMNode* parent) {
  if (!document || m_strName.GetLength() == 0) return 0;
  CStringEx value;
  GetValue(value);
  const bool isCData = StripCDATA(value);
  Microsoft::WRL::ComPtr<IXMLDOMElement> element;
  Check(document->createElement(ToBstr(m_strName), &element));
  if (!element) throw _com_error(E_FAIL);
  if (isCData) {
    Microsoft::WRL::ComPtr<IXMLDOMCDATASection> section;
    Check(document->createCDATASection(ToBstr(value), &section));
    IXMLDOMNodePtr appended;
    Check(element->appendChild(section.Get(), &appended));
  } else {
    Check(element->put_text(ToBstr(value)));
  }
  IXMLDOMNodePtr added;
  Check(parent ? parent->appendChild(element.Get(), &added) : document->appendChild(element.Get(), &added));
  for (const auto& child : m_arrChildren) {
    if (!child->SaveToDOM(document, element.Get())) return 0;
  }
  return 1;
}

void CQLXML::GetName(CStringEx& name) const { name = m_strName; }

void CQLXML::GetValue(CStringEx& value) const {
  value = kx::xml::UnescapeQLValue(m_strValue.GetString()).c_str();
}

void CQLXML::GetXML(CStringEx& xml) {
  UpdateXML();
  xml = m_strXML;
}

void CQLXML::UpdateXML() {
  std::wstring text;
  AppendTextForm(text);
  m_strXML = text.c_str();
}

// One buffer for the whole subtree, so that a deep tree is written in one pass.
void CQLXML::AppendTextForm(std::wstring& out) const {
  out.append(L"<").append(m_strName.GetString()).append(L">").append(m_strValue.GetString());
  for (const auto& child : m_arrChildren) child->AppendTextForm(out);
  out.append(L"</").append(m_strName.GetString()).append(L">");
}
