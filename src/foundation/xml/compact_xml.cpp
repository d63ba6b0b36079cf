#include "foundation/xml/compact_xml.h"

#include <new>

#include "foundation/xml/element_lookup.h"
#include "foundation/xml/parser_settings.h"
#include "foundation/xml/yes_no.h"
#include "platform/bstr.h"
#include "platform/variant.h"

using Microsoft::WRL::ComPtr;

CXML::CXML() noexcept = default;

CXML::~CXML() = default;

BOOL CXML::Init() {
  // The thread's apartment is the caller's from here on; a thread that already runs COM in any
  // apartment is accepted as it is.
  ::CoInitialize(nullptr);
  if (!m_pDoc) {
    ComPtr<IXMLDOMDocument> document;
    if (FAILED(::CoCreateInstance(kx::xml::kClsidDomDocument, nullptr, CLSCTX_ALL, __uuidof(IXMLDOMDocument),
                                  reinterpret_cast<void**>(document.GetAddressOf()))) ||
        !document)
      return FALSE;
    m_pDoc = std::move(document);
  }
  m_bInit = TRUE;
  return TRUE;
}

bool CXML::Load(const wchar_t* path) {
  if (!m_bInit && !Init()) return false;
  if (!path || !kx::xml::PrepareForUntrustedText(m_pDoc.Get()) ||
      FAILED(m_pDoc->put_preserveWhiteSpace(VARIANT_FALSE)))
    return false;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  return SUCCEEDED(m_pDoc->load(kx::platform::CComVariant(path), &loaded)) && loaded == VARIANT_TRUE &&
         !kx::xml::DropDocumentType(m_pDoc.Get());
}

bool CXML::LoadXML(const wchar_t* text) {
  if (!m_bInit && !Init()) return false;
  if (!text || !kx::xml::HasPlausibleDeclaration(std::wstring_view(text)) ||
      !kx::xml::PrepareForUntrustedText(m_pDoc.Get()) ||
      FAILED(m_pDoc->put_preserveWhiteSpace(VARIANT_FALSE)))
    return false;
  const kx::platform::CComBSTR xml(text);
  if (!xml.Get()) return false;
  VARIANT_BOOL parsed = VARIANT_FALSE;
  return SUCCEEDED(m_pDoc->loadXML(xml, &parsed)) && parsed == VARIANT_TRUE &&
         !kx::xml::DropDocumentType(m_pDoc.Get());
}

BOOL CXML::Save(const wchar_t* path) const {
  if (!m_pDoc || !path) return FALSE;
  return SUCCEEDED(m_pDoc->save(kx::platform::CComVariant(path))) ? TRUE : FALSE;
}

BOOL CXML::GetXML(std::wstring& xml) const {
  if (!m_pDoc) return FALSE;
  kx::platform::CComBSTR text;
  if (FAILED(m_pDoc->get_xml(text.Put()))) return FALSE;
  try {
    xml.assign(text.Get() ? text.Get() : L"", text.Length());
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

IXMLDOMNodeListPtr CXML::GetElementsByTagName(const wchar_t* tag) const {
  IXMLDOMNodeListPtr list;
  kx::xml::SelectElementsByTag(m_pDoc.Get(), tag, list);
  return list;
}

IXMLDOMNodePtr CXML::SingleElement(const wchar_t* tag) const {
  const IXMLDOMNodeListPtr list = GetElementsByTagName(tag);
  long count = 0;
  if (!list || FAILED(list->get_length(&count)) || count != 1) return nullptr;
  IXMLDOMNodePtr element;
  if (FAILED(list->get_item(0, &element))) return nullptr;
  return element;
}

BOOL CXML::ParseBool(const wchar_t* text) { return kx::xml::ParseYesNo(text); }
