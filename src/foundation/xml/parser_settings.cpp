#include "foundation/xml/parser_settings.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/bstr.h"
#include "platform/variant.h"

namespace kx::xml {

namespace {

// Far above "1.0" and "1.1", far below what overruns a parser.
constexpr size_t kMaxVersionLength = 16;
// The declaration's version comes right after "<?xml"; farther in it is not looked for.
constexpr size_t kDeclarationWindow = 256;
constexpr wchar_t kProhibitDtd[] = L"ProhibitDTD";

template <class Char>
bool IsSpace(Char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

template <class Char>
bool PlausibleDeclaration(std::basic_string_view<Char> text) {
  if (!text.empty() && static_cast<unsigned>(text[0]) == 0xFEFF) text.remove_prefix(1);
  constexpr Char kOpen[] = {'<', '?', 'x', 'm', 'l'};
  constexpr Char kVersion[] = {'v', 'e', 'r', 's', 'i', 'o', 'n'};
  const std::basic_string_view<Char> open(kOpen, std::size(kOpen));
  if (text.substr(0, open.size()) != open) return true;
  const std::basic_string_view<Char> head = text.substr(0, kDeclarationWindow);
  const size_t at = head.find(std::basic_string_view<Char>(kVersion, std::size(kVersion)));
  if (at == std::basic_string_view<Char>::npos) return true;
  size_t i = at + std::size(kVersion);
  while (i < head.size() && (IsSpace(head[i]) || head[i] == '=')) ++i;
  if (i >= head.size() || (head[i] != '"' && head[i] != '\'')) return true;
  const size_t close = text.find(head[i], i + 1);
  return close != std::basic_string_view<Char>::npos && close - i - 1 <= kMaxVersionLength;
}

}  // namespace

bool PrepareForUntrustedText(IXMLDOMDocument* document) noexcept {
  if (!document) return false;
  // The MSXML 3.0 classes resolve external entities unless told otherwise; a reply or a file that
  // names one must not make the parser read a local file or reach another host.
  if (FAILED(document->put_validateOnParse(VARIANT_FALSE)) ||
      FAILED(document->put_resolveExternals(VARIANT_FALSE)) || FAILED(document->put_async(VARIANT_FALSE))) {
    return false;
  }
  // They also accept a document type declaration, whose nested internal entities expand while the
  // text parses; no reply or stored file of this module has one.
  Microsoft::WRL::ComPtr<IXMLDOMDocument2> settings;
  if (FAILED(document->QueryInterface(__uuidof(IXMLDOMDocument2),
                                      reinterpret_cast<void**>(settings.GetAddressOf()))) ||
      !settings) {
    return false;
  }
  const kx::platform::CComBSTR name(kProhibitDtd);
  return name.Get() && SUCCEEDED(settings->setProperty(name, kx::platform::CComVariant(true)));
}

bool DropDocumentType(IXMLDOMDocument* document) noexcept {
  if (!document) return false;
  Microsoft::WRL::ComPtr<IXMLDOMDocumentType> type;
  if (document->get_doctype(type.GetAddressOf()) != S_OK || !type) return false;
  // A text that does not parse leaves the document empty, as a failed load does.
  VARIANT_BOOL parsed = VARIANT_FALSE;
  const kx::platform::CComBSTR nothing(L"");
  document->loadXML(nothing, &parsed);
  return true;
}

bool HasPlausibleDeclaration(std::wstring_view text) noexcept { return PlausibleDeclaration(text); }

bool HasPlausibleDeclaration(std::string_view bytes) noexcept {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::wstring units((bytes.size() - 2) / sizeof(wchar_t), L'\0');
    std::memcpy(units.data(), bytes.data() + 2, units.size() * sizeof(wchar_t));
    return PlausibleDeclaration(std::wstring_view(units));
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return PlausibleDeclaration(bytes);
}

}  // namespace kx::xml
