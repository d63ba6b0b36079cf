// CMSDom operations on whole documents (see ms_dom.h for the contract they share).
#pragma once

#include <windows.h>

#include "foundation/xml/dom_types.h"
#include "foundation/xml/ms_dom_edition.h"
#include "platform/bstr.h"

namespace kx::xml {

template <DomEdition E>
class CMSDomDocumentOps {
 public:
  using CComBSTR = kx::platform::CComBSTR;

  // A new empty document of the edition's class in *doc. E_INVALIDARG when doc is NULL, E_FAIL
  // when the class cannot be created.
  static HRESULT MSDomCreate(IUnknown** doc);
  // A new document loaded with xml: E_FAIL for an empty or unparsable text, and the new document
  // is left in *doc even then, for the caller to release.
  static HRESULT MSDomCreate(CComBSTR xml, IUnknown** doc);
  // Parses text into doc, replacing its content. The general edition keeps white space as written,
  // the reply edition drops white-space-only text between elements. VARIANT_TRUE when it parsed.
  static VARIANT_BOOL LoadFromString(IUnknown* doc, CComBSTR text);
  // Loads the file completely before returning; white space is not kept. VARIANT_TRUE when loaded.
  static VARIANT_BOOL LoadXmlFile(IUnknown* doc, CComBSTR path);
  // The root element; E_FAIL when doc is no document or has no root.
  static HRESULT GetRootNode(IUnknown* doc, IUnknown** root);
  // The node serialised as text (a document: the whole document).
  static HRESULT GetXML(IUnknown* node, BSTR* xml);
  static HRESULT GetSubXML(IUnknown* node, BSTR* xml);
  // Writes the document with an XML declaration that names the edition's encoding (general
  // "UTF-8", reply "UTF-16"): an existing declaration's encoding is replaced; a document with a
  // root element but no declaration gets one at its start.
  static HRESULT SaveToFile(IUnknown* doc, CComBSTR path);
};

extern template class CMSDomDocumentOps<DomEdition::General>;
extern template class CMSDomDocumentOps<DomEdition::Reply>;

}  // namespace kx::xml
