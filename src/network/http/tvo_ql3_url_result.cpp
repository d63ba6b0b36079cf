// Turning the blocking request's reply bytes into its reply text, on the calling thread.
#include <windows.h>

#include <oleauto.h>

#include "foundation/trace/trace.h"
#include "foundation/xml/dom_types.h"
#include "foundation/xml/parser_settings.h"
#include "network/http/ql_xml_reply.h"
#include "network/http/reply_text.h"
#include "network/http/tvo_ql3_url_object.h"
#include "platform/com_init.h"
#include "platform/variant.h"

namespace KXNetwork {

namespace {

constexpr char kTrimmed[] = "\r\n ";

Microsoft::WRL::ComPtr<IXMLDOMDocument> NewDocument() {
  Microsoft::WRL::ComPtr<IXMLDOMDocument> doc;
  if (FAILED(::CoCreateInstance(kx::xml::kClsidDomDocument30, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IXMLDOMDocument), reinterpret_cast<void**>(doc.GetAddressOf())))) {
    KX_TRACE_ERROR("Cannot create IXMLDOMDocument object");
    return nullptr;
  }
  doc->put_preserveWhiteSpace(VARIANT_TRUE);
  if (!kx::xml::PrepareForUntrustedText(doc.Get())) return nullptr;
  return doc;
}

}  // namespace

bool CTvoQL3URLObject::GetBSTRFromBytes(const std::string& bytes, kx::platform::CComBSTR& xml) {
  if (!kx::xml::HasPlausibleDeclaration(std::string_view(bytes))) return false;
  const Microsoft::WRL::ComPtr<IXMLDOMDocument> doc = NewDocument();
  if (!doc) return false;
  SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (!array) return false;
  void* data = nullptr;
  if (SUCCEEDED(::SafeArrayAccessData(array, &data))) {
    memcpy(data, bytes.data(), bytes.size());
    ::SafeArrayUnaccessData(array);
  }
  kx::platform::CComVariant source;
  source.vt = VT_ARRAY | VT_UI1;
  source.parray = array;
  VARIANT_BOOL bLoaded = VARIANT_FALSE;
  const HRESULT hr = doc->load(source, &bLoaded);
  if (FAILED(hr) || bLoaded != VARIANT_TRUE || kx::xml::DropDocumentType(doc.Get())) return false;
  return SUCCEEDED(doc->get_xml(xml.Put())) && !xml.IsEmpty();
}

bool CTvoQL3URLObject::GetBSTRFromQLXML(const std::string& bytes, UINT nCodePage,
                                        kx::platform::CComBSTR& xml) {
  // Only a text that is XML from its first character: the element tree's parser would otherwise
  // pick markup out of a JSON string or a plain message.
  if (bytes.empty() || bytes.front() != '<') return false;
  const CStringEx text = kx::network::CodePageBytesToText(bytes, nCodePage);
  const Microsoft::WRL::ComPtr<IXMLDOMDocument> doc = NewDocument();
  if (!doc) return false;
  if (!kx::network::CopyElementTreeToDocument(text, doc.Get())) return false;
  return SUCCEEDED(doc->get_xml(xml.Put())) && !xml.IsEmpty();
}

void CTvoQL3URLObject::ProcessResult() {
  if (!m_run || m_bProcessed) return;
  std::string bytes;
  {
    const std::lock_guard<std::mutex> lock(m_run->lock);
    if (m_run->bDialog || !m_run->bDone) return;
    m_bProcessed = TRUE;
    m_run->bDone = false;
    if (m_run->nResult != kResultFinished || m_run->bytes.empty()) return;
    bytes = m_run->bytes;
  }
  const size_t first = bytes.find_first_not_of(kTrimmed);
  if (first == std::string::npos) return;
  bytes = bytes.substr(first, bytes.find_last_not_of(kTrimmed) - first + 1);

  const kx::platform::CComInit com;
  kx::platform::CComBSTR xml;
  if (GetBSTRFromBytes(bytes, xml) || GetBSTRFromQLXML(bytes, m_nCodePage, xml)) {
    m_bstrReply = std::move(xml);
    return;
  }
  KX_TRACE_WARNING("Warning: the response is not a xml!!!");
  m_bstrReply = kx::network::Utf8BytesToText(bytes).GetString();
}

}  // namespace KXNetwork
