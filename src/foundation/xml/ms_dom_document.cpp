/*
 * Creates, loads, serialises and saves whole XML documents through the COM parser, while the
 * edition's traits choose the document class, the white-space handling and the declared encoding.
 * A document comes empty from MSDomCreate; the loaders run PrepareForUntrustedText on it before
 * parsing and report success only if DropDocumentType then returns false. SaveToFile adjusts the
 * XML declaration inside the caller's document before writing, so saving changes the tree as well
 * as the file. No state is kept between calls, but COM must be initialised on the thread that
 * creates a document.
 */
#include "foundation/xml/ms_dom_document.h"

#include <cwchar>
#include <new>
#include <string>

#include "foundation/xml/dom_diagnostic.h"
#include "foundation/xml/dom_query.h"
#include "foundation/xml/ms_dom_edition_traits.h"
#include "foundation/xml/parser_settings.h"
#include "foundation/xml/xml_declaration.h"
#include "platform/variant.h"

namespace kx::xml {
namespace {

using Microsoft::WRL::ComPtr;

constexpr const wchar_t* kDeclarationName = L"xml";

// The parser shows the declaration as a processing instruction whose name is "xml". The whole name
// is compared, without regard to case, so an instruction such as xml-stylesheet is not taken for
// it.
bool IsXmlDeclaration(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  if (FAILED(node->get_nodeType(&type)) || type != NODE_PROCESSING_INSTRUCTION) return false;
  kx::platform::CComBSTR name;
  return SUCCEEDED(node->get_nodeName(name.Put())) && name.Get() && _wcsicmp(name, kDeclarationName) == 0;
}

// Replaces the declaration by one that names the encoding: the parsers differ in whether they
// offer the declaration's pseudo-attributes as attributes, but all of them replace a node.
HRESULT SetDeclaredEncoding(IXMLDOMDocument* document, IXMLDOMNode* declaration, const wchar_t* encoding) {
  const ComPtr<IXMLDOMProcessingInstruction> instruction = QueryAs<IXMLDOMProcessingInstruction>(declaration);
  kx::platform::CComBSTR data;
  if (!instruction || FAILED(instruction->get_data(data.Put()))) return E_FAIL;
  std::wstring updated;
  try {
    // Building the string can throw, while the callers work with HRESULTs, so running out of
    // memory is turned into a code here.
    updated = WithDeclaredEncoding({data.Get() ? data.Get() : L"", data.Length()}, encoding);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  ComPtr<IXMLDOMProcessingInstruction> replacement;
  if (FAILED(document->createProcessingInstruction(kx::platform::CComBSTR(kDeclarationName),
                                                   kx::platform::CComBSTR(updated.c_str()), &replacement)) ||
      !replacement)
    return E_FAIL;
  ComPtr<IXMLDOMNode> replaced;
  // The new node comes first and the one to replace second. Replacing keeps the position, so the
  // declaration remains the first node of the document, the only place where XML allows it.
  return SUCCEEDED(document->replaceChild(replacement.Get(), declaration, &replaced)) ? S_OK : E_FAIL;
}

HRESULT InsertDeclaration(IXMLDOMDocument* document, IXMLDOMNode* before, const wchar_t* data) {
  ComPtr<IXMLDOMProcessingInstruction> declaration;
  if (FAILED(document->createProcessingInstruction(kx::platform::CComBSTR(kDeclarationName),
                                                   kx::platform::CComBSTR(data), &declaration)) ||
      !declaration)
    return E_FAIL;
  ComPtr<IXMLDOMNode> inserted;
  return SUCCEEDED(document->insertBefore(declaration.Get(), kx::platform::CComVariant(before), &inserted))
             ? S_OK
             : E_FAIL;
}

// The one serialisation of GetXML and GetSubXML, which differ only in their lines.
HRESULT Serialise(IXMLDOMNode* node, BSTR* xml, const char* failedLine) {
  // The text is held locally until it is known to be there, so *xml is written only on success.
  // From then on the string belongs to the caller, who frees it with SysFreeString.
  kx::platform::CComBSTR text;
  if (FAILED(node->get_xml(text.Put())) || !text.Get()) {
    WriteDomDiagnostic(failedLine);
    return E_FAIL;
  }
  *xml = text.Detach();
  return S_OK;
}

}  // namespace

template <DomEdition E>
HRESULT CMSDomDocumentOps<E>::MSDomCreate(IUnknown** doc) {
  if (!doc) {
    WriteDomDiagnostic("CMSDom::MSDomCreate: Invalid argument\n");
    return E_INVALIDARG;
  }
  ComPtr<IUnknown> created;
  // Created into a local pointer, so *doc is left untouched on failure; on success the single
  // reference passes to the caller.
  if (FAILED(::CoCreateInstance(DomEditionTraits<E>::DocumentClass(), nullptr, CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(created.GetAddressOf()))) ||
      !created) {
    WriteDomDiagnostic("CMSDom::MSDomCreate:Failed to create dom object\n");
    return E_FAIL;
  }
  *doc = created.Detach();
  return S_OK;
}

template <DomEdition E>
HRESULT CMSDomDocumentOps<E>::MSDomCreate(CComBSTR xml, IUnknown** doc) {
  const HRESULT hr = MSDomCreate(doc);
  if (FAILED(hr)) return hr;
  // An empty text is refused only after the creation, so a caller finds a document to release in
  // *doc after this failure as after a failed parse. Testing earlier would leave *doc unset.
  if (xml.IsEmpty()) return E_FAIL;
  return LoadFromString(*doc, std::move(xml)) == VARIANT_TRUE ? S_OK : E_FAIL;
}

template <DomEdition E>
VARIANT_BOOL CMSDomDocumentOps<E>::LoadFromString(IUnknown* doc, CComBSTR text) {
  if (!doc || text.IsEmpty()) {
    WriteDomDiagnostic("CMSDom::LoadFromString:Invalid argument\n");
    return VARIANT_FALSE;
  }
  try {
    const ComPtr<IXMLDOMDocument> document = QueryAs<IXMLDOMDocument>(doc);
    if (!document) {
      WriteDomDiagnostic("CMSDom::LoadFromString:Failed to get IXMLDOMDocumentPtr\n");
      return VARIANT_FALSE;
    }
    // These run from left to right and stop at the first failure, so a text refused by its
    // declaration never reaches the document. The white-space setting takes effect while parsing
    // and must be made before loadXML.
    if (!HasPlausibleDeclaration(std::wstring_view(text.Get(), text.Length())) ||
        !PrepareForUntrustedText(document.Get()) ||
        FAILED(document->put_preserveWhiteSpace(DomEditionTraits<E>::kPreserveWhiteSpace)))
      return VARIANT_FALSE;
    VARIANT_BOOL parsed = VARIANT_FALSE;
    // Malformed text can come back as a success code with parsed false, so both are tested.
    // DropDocumentType runs only after a good parse; if it returns true the load counts as failed
    // although doc has already received new content, so doc's content should not be relied on
    // after VARIANT_FALSE.
    return SUCCEEDED(document->loadXML(text, &parsed)) && parsed == VARIANT_TRUE &&
                   !DropDocumentType(document.Get())
               ? VARIANT_TRUE
               : VARIANT_FALSE;
  } catch (...) {
    // The parser is another party's in-process code; whatever it raises ends here as "not loaded".
    WriteDomDiagnostic("Exception CMSDom::LoadFromString: CQLXML SaveToDOM FAILED!\n");
    return VARIANT_FALSE;
  }
}

template <DomEdition E>
VARIANT_BOOL CMSDomDocumentOps<E>::LoadXmlFile(IUnknown* doc, CComBSTR path) {
  if (!doc || path.IsEmpty()) {
    WriteDomDiagnostic("CMSDom::LoadXmlFile: Invalid argument\n");
    return VARIANT_FALSE;
  }
  try {
    const ComPtr<IXMLDOMDocument> document = QueryAs<IXMLDOMDocument>(doc);
    if (!document) {
      WriteDomDiagnostic("CMSDom::LoadXmlFile: Failed to get IXMLDOMDocumentPtr\n");
      return VARIANT_FALSE;
    }
    if (!PrepareForUntrustedText(document.Get())) return VARIANT_FALSE;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // As with loadXML, a file that is missing or malformed may show only in loaded and not in the
    // HRESULT.
    return SUCCEEDED(document->load(kx::platform::CComVariant(path.Get()), &loaded)) &&
                   loaded == VARIANT_TRUE && !DropDocumentType(document.Get())
               ? VARIANT_TRUE
               : VARIANT_FALSE;
  } catch (...) {
    WriteDomDiagnostic(DomEditionTraits<E>::kLoadFileException);
    return VARIANT_FALSE;
  }
}

template <DomEdition E>
HRESULT CMSDomDocumentOps<E>::GetRootNode(IUnknown* doc, IUnknown** root) {
  const ComPtr<IXMLDOMDocument> document = QueryAs<IXMLDOMDocument>(doc);
  if (!document) {
    WriteDomDiagnostic("CMSDom::GetRootNode: can not get IXMLDOMDocument!\n");
    return E_FAIL;
  }
  if (!root) return E_POINTER;
  ComPtr<IXMLDOMElement> element;
  // A document without a root answers with a success code and no element, so the null test is what
  // detects it.
  if (FAILED(document->get_documentElement(&element)) || !element) return E_FAIL;
  return SUCCEEDED(HandOut(element.Get(), root)) ? S_OK : E_FAIL;
}

template <DomEdition E>
HRESULT CMSDomDocumentOps<E>::GetXML(IUnknown* node, BSTR* xml) {
  if (!node || !xml) {
    WriteDomDiagnostic("CMSDom::GetXML: Invalid Argument\n");
    return E_INVALIDARG;
  }
  // Documents pass this query as well, since the document interface derives from the node
  // interface; that is how one function serves both.
  const ComPtr<IXMLDOMNode> object = QueryAs<IXMLDOMNode>(node);
  if (!object) {
    WriteDomDiagnostic("CMSDom::GetXML: Failed to get IXMLDOMDocumentPtr\n");
    return E_FAIL;
  }
  // This line ends with a blank after its line feed; log readers match it so.
  return Serialise(object.Get(), xml, "CMSDom::GetXML: Failed to get_xml\n ");
}

template <DomEdition E>
HRESULT CMSDomDocumentOps<E>::GetSubXML(IUnknown* node, BSTR* xml) {
  // A null node and an object that is no node both end in E_INVALIDARG here, whereas GetXML
  // returns E_FAIL for the second.
  const ComPtr<IXMLDOMNode> object = QueryAs<IXMLDOMNode>(node);
  if (!object || !xml) {
    WriteDomDiagnostic("CMSDom::GetSubXML:: Invalid pointer!\n");
    return E_INVALIDARG;
  }
  return Serialise(object.Get(), xml, "CMSDom::GetSubXML:: get_xml Failed!\n");
}

template <DomEdition E>
HRESULT CMSDomDocumentOps<E>::SaveToFile(IUnknown* doc, CComBSTR path) {
  if (!doc || path.IsEmpty()) {
    WriteDomDiagnostic("CMSDom::SaveToFile : Invalid Argument\n");
    return E_INVALIDARG;
  }
  const ComPtr<IXMLDOMDocument> document = QueryAs<IXMLDOMDocument>(doc);
  if (!document) {
    WriteDomDiagnostic("CMSDom::SaveToFile : Failed to get IXMLDOMDocumentPtr\n");
    return E_POINTER;
  }
  ComPtr<IXMLDOMNode> first;
  // The declaration has to be right before save, because the parser encodes the file by the
  // encoding named there. An empty document skips this block and goes straight to save.
  if (SUCCEEDED(document->get_firstChild(&first)) && first) {
    HRESULT hr = S_OK;
    // If the document starts with a comment followed by the root, the new declaration goes before
    // the comment. With a comment but no root, hr stays S_OK and the document is saved without a
    // declaration.
    if (IsXmlDeclaration(first.Get())) {
      hr = SetDeclaredEncoding(document.Get(), first.Get(), DomEditionTraits<E>::kEncoding);
    } else {
      ComPtr<IXMLDOMElement> root;
      // A declaration must open the document, so it goes before whatever comes first.
      if (SUCCEEDED(document->get_documentElement(&root)) && root)
        hr = InsertDeclaration(document.Get(), first.Get(), DomEditionTraits<E>::kDeclaration);
    }
    // A declaration that could not be set stops the operation before the file is touched.
    if (FAILED(hr)) return hr;
  }
  if (FAILED(document->save(kx::platform::CComVariant(path.Get())))) {
    WriteDomDiagnostic("CMSDom::SaveToFile: Failed to save to file\n");
    return E_FAIL;
  }
  return S_OK;
}

// Both editions are generated here, because the header's extern declarations keep other sources
// from instantiating them; an edition missing here would show up as unresolved symbols at link
// time.
template class CMSDomDocumentOps<DomEdition::General>;
template class CMSDomDocumentOps<DomEdition::Reply>;

}  // namespace kx::xml
