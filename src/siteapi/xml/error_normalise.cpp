#include "siteapi/xml/error_normalise.h"

#include <cwctype>
#include <string>

#include "foundation/xml/parser_settings.h"
#include "platform/bstr.h"

namespace {

using kx::platform::CComBSTR;
using Microsoft::WRL::ComPtr;

constexpr wchar_t kTopExceptionPath[] = L"//serv:header/serv:response/serv:exceptionID";
constexpr wchar_t kSubErrorsPath[] = L"//serv:header/serv:response/serv:subErrors/serv:subError";

// Top exception ids that the sub-errors narrow down.
constexpr wchar_t kNotSignedIn[] = L"030070";
constexpr wchar_t kNotSignedInOther[] = L"030072";
// What they become.
constexpr wchar_t kPasswordExpired[] = L"030031";
constexpr wchar_t kLoginFailed[] = L"030001";
constexpr wchar_t kPasswordReused[] = L"030034";
constexpr wchar_t kPasswordRuleBroken[] = L"010030";

// A password rule named in a sub-error's reason: the sub-error's new exception id (NULL: keep),
// whether its value becomes the number after the reason's colon, and whether the top exception id
// becomes "reused" instead.
struct PasswordRule {
  const wchar_t* m_pszWord;
  const wchar_t* m_pszExceptionId;
  bool m_bTakesValue;
  bool m_bReused;
};

constexpr PasswordRule kPasswordRules[] = {
    {L"requiremixedcase", L"019002", false, false},     {L"maximumlength", nullptr, false, false},
    {L"minimumlength", L"019003", true, false},         {L"minimumnumericchars", L"019004", true, false},
    {L"minimumalphachars", L"019005", true, false},     {L"minimumspecialchars", L"019006", true, false},
    {L"reuselastpasswords", nullptr, false, true},      {L"useuserorgname", L"019007", false, false},
    {L"illegalcharspassword", L"019010", false, false}, {L"blacklistpassword", L"019009", false, false},
};

std::wstring TextOf(IXMLDOMNode* node) {
  CComBSTR text;
  if (!node || FAILED(node->get_text(text.Put())) || !text.Get()) return {};
  return std::wstring(text.Get(), text.Length());
}

void SetTextOf(IXMLDOMNode* node, const std::wstring& text) {
  if (node) node->put_text(CComBSTR(text.c_str()).Get());
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b) { return ::_wcsicmp(a.c_str(), b) == 0; }

IXMLDOMNodePtr Select(IXMLDOMNode* from, const wchar_t* path) {
  IXMLDOMNodePtr node;
  if (from) from->selectSingleNode(CComBSTR(path).Get(), node.GetAddressOf());
  return node;
}

std::wstring Trimmed(const std::wstring& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && std::iswspace(text[first])) ++first;
  while (last > first && std::iswspace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// A sub-error that breaks a password rule; false when the top exception id was set and the walk
// stops.
bool ApplyPasswordRule(IXMLDOMDocument* document, IXMLDOMNode* subError, IXMLDOMNode* subId,
                       IXMLDOMNode* topId) {
  SetTextOf(subId, kPasswordRuleBroken);
  const IXMLDOMNodePtr reasonNode = Select(subError, L"serv:reason");
  if (!reasonNode) return true;
  IXMLDOMNodePtr valueNode = Select(subError, L"serv:value");
  if (!valueNode) {
    ComPtr<IXMLDOMElement> element;
    if (FAILED(document->createElement(CComBSTR(L"serv:value").Get(), element.GetAddressOf()))) return true;
    IXMLDOMNodePtr added;
    subError->appendChild(element.Get(), added.GetAddressOf());
    valueNode = added;
  }
  const std::wstring reason = TextOf(reasonNode.Get());
  const size_t colon = reason.find(L':');
  const std::wstring candidate =
      colon == std::wstring::npos ? std::wstring() : Trimmed(reason.substr(colon + 1));
  for (const PasswordRule& rule : kPasswordRules) {
    if (reason.find(rule.m_pszWord) == std::wstring::npos) continue;
    if (rule.m_bReused) {
      SetTextOf(topId, kPasswordReused);
      return false;
    }
    if (rule.m_pszExceptionId) SetTextOf(subId, rule.m_pszExceptionId);
    if (rule.m_bTakesValue) SetTextOf(valueNode.Get(), candidate);
    return true;
  }
  return true;
}

// Walks the sub-errors; true when the document changed.
void NormaliseDocument(IXMLDOMDocument* document) {
  const IXMLDOMNodePtr topId = Select(document, kTopExceptionPath);
  const std::wstring top = TextOf(topId.Get());
  if (!EqualsNoCase(top, kNotSignedIn) && !EqualsNoCase(top, kNotSignedInOther)) return;

  IXMLDOMNodeListPtr subErrors;
  if (FAILED(document->selectNodes(CComBSTR(kSubErrorsPath).Get(), subErrors.GetAddressOf())) || !subErrors) {
    return;
  }
  long count = 0;
  subErrors->get_length(&count);
  for (long i = 0; i < count; ++i) {
    IXMLDOMNodePtr subError;
    if (subErrors->get_item(i, subError.GetAddressOf()) != S_OK || !subError) continue;
    const IXMLDOMNodePtr subId = Select(subError.Get(), L"serv:exceptionID");
    if (!subId) continue;
    const std::wstring id = TextOf(subId.Get());
    if (EqualsNoCase(id, L"zapi.login_failed_password_has_expired")) {
      SetTextOf(topId.Get(), kPasswordExpired);
      return;
    }
    if (EqualsNoCase(id, L"zapi.login_failed")) {
      SetTextOf(topId.Get(), kLoginFailed);
      return;
    }
    if (EqualsNoCase(id, L"zapi.user_password_break_security_rule")) {
      if (!ApplyPasswordRule(document, subError.Get(), subId.Get(), topId.Get())) return;
      continue;
    }
    SetTextOf(topId.Get(), kLoginFailed);
    return;
  }
}

}  // namespace

namespace kx::siteapi {

bool NormaliseErrorIds(CXML& xml) {
  std::wstring text;
  if (!xml.GetXML(text)) return true;
  // Cheap test first: most replies name neither id.
  if (text.find(kNotSignedIn) == std::wstring::npos && text.find(kNotSignedInOther) == std::wstring::npos) {
    return true;
  }
  ComPtr<IXMLDOMDocument> document;
  if (FAILED(::CoCreateInstance(kx::xml::kClsidDomDocument, nullptr, CLSCTX_ALL, __uuidof(IXMLDOMDocument),
                                reinterpret_cast<void**>(document.GetAddressOf()))) ||
      !kx::xml::PrepareForUntrustedText(document.Get())) {
    return true;
  }
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (document->loadXML(CComBSTR(text.c_str()).Get(), &loaded) != S_OK || loaded != VARIANT_TRUE) return true;
  NormaliseDocument(document.Get());
  CComBSTR normalised;
  if (FAILED(document->get_xml(normalised.Put())) || !normalised.Get()) return true;
  if (text == std::wstring(normalised.Get(), normalised.Length())) return true;
  return xml.LoadXML(normalised.Get());
}

}  // namespace kx::siteapi
