#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"

namespace {

// A secret begins after its marker and runs to the end marker or to the end of the text.
struct MaskRule {
  const wchar_t* marker;
  wchar_t end;
  const wchar_t* replacement;
};

constexpr MaskRule kMaskRules[] = {
    {L"&PWPW=", L'&', L"&PWPW=****"},
    {L"&PNPW=", L'&', L"&PNPW=****"},
    {L"&QPW=", L'&', L"&QPW=****"},
    {L"&NPW=", L'&', L"&NPW=****"},
    {L"&PW=", L'&', L"&PW=****"},
    {L"<password>", L'<', L"<password>****"},
    {L"<use:ticket>", L'<', L"<use:ticket>****"},
};

void MaskEvery(std::wstring& text, const MaskRule& rule) {
  const size_t markerLength = std::char_traits<wchar_t>::length(rule.marker);
  const size_t replacementLength = std::char_traits<wchar_t>::length(rule.replacement);
  for (size_t at = text.find(rule.marker); at != std::wstring::npos; at = text.find(rule.marker, at)) {
    size_t end = text.find(rule.end, at + markerLength);
    if (end == std::wstring::npos) end = text.size();
    text.replace(at, end - at, rule.replacement);
    at += replacementLength;
  }
}

}  // namespace

CStringEx CEncodeApi::MaskLogText(UINT nCodePage, LPCWSTR lpszText) {
  if (!lpszText) return CStringEx();
  std::wstring text = lpszText;
  for (const MaskRule& rule : kMaskRules) MaskEvery(text, rule);
  // The log takes narrow text: what the code page cannot hold is lost here, not in the log.
  std::unique_ptr<char[]> narrow = WideToMultiByteAlloc(text.c_str(), nCodePage);
  std::unique_ptr<wchar_t[]> wide = MultiByteToWideAlloc(narrow.get(), CP_ACP);
  return CStringEx(wide.get());
}
