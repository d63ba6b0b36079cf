#include <algorithm>
#include <cwctype>
#include <string>

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"

namespace {

// A secret begins after its marker and runs to the first of the end characters or to the end of
// the text; it becomes "****".
struct MaskRule {
  const wchar_t* marker;
  const wchar_t* ends;
};

constexpr wchar_t kParameterEnds[] = L"&\r\n \"<";

constexpr MaskRule kMaskRules[] = {
    // Passwords in the URL interface's queries and form bodies.
    {L"&PWPW=", L"&"},
    {L"&PNPW=", L"&"},
    {L"&QPW=", L"&"},
    {L"&NPW=", L"&"},
    {L"&PW=", L"&"},
    // Session tickets, the OAuth forms' tickets, refresh tokens and passwords.
    {L"SK=", kParameterEnds},
    {L"sk=", kParameterEnds},
    {L"session_ticket=", kParameterEnds},
    {L"refresh_token=", kParameterEnds},
    {L"password=", kParameterEnds},
    // The login ticket, join ticket and meeting passwords of the browser pages' URLs.
    {L"TK=", kParameterEnds},
    {L"JTK=", kParameterEnds},
    {L"MPW=", kParameterEnds},
    {L"PPW=", kParameterEnds},
    // Envelope elements.
    {L"<password>", L"<"},
    {L"<use:ticket>", L"<"},
    {L"<sessionTicket>", L"<"},
    {L"<tavroAccessToken>", L"<"},
    {L"<ticket>", L"<"},
    // The bearer header line and the members of a token reply.
    {L"Bearer ", L"\r\n"},
    {L"\"access_token\":\"", L"\""},
    {L"\"refresh_token\":\"", L"\""},
    {L"\"access_token\": \"", L"\""},
    {L"\"refresh_token\": \"", L"\""},
};

// Where a marker found in the text stands.
enum class CMarkerPlace { kInsideName, kPlain, kEscaped };

// Whether the three characters before `at` are the escaped form of c ("%26" for "&", "%3F" or
// "%3f" for "?").
bool EscapedBefore(const std::wstring& text, size_t at, wchar_t high, wchar_t low) {
  return at >= 3 && text[at - 3] == L'%' && text[at - 2] == high && std::towupper(text[at - 1]) == low;
}

// A marker that begins with a letter names a parameter only at the start of one: "SK=" inside
// "TASK=" is part of another name. After an escaped "&" or "?" ("%26", "%3F": a page URL carried
// as the value of another URL) the parameter is escaped too, and its value ends where the next
// escaped "&" begins.
CMarkerPlace PlaceOf(const std::wstring& text, size_t at, const wchar_t* marker) {
  if (!std::iswalpha(marker[0]) || at == 0) return CMarkerPlace::kPlain;
  if (EscapedBefore(text, at, L'2', L'6') || EscapedBefore(text, at, L'3', L'F'))
    return CMarkerPlace::kEscaped;
  return std::iswalnum(text[at - 1]) ? CMarkerPlace::kInsideName : CMarkerPlace::kPlain;
}

void MaskEvery(std::wstring& text, const MaskRule& rule) {
  static constexpr wchar_t kMask[] = L"****";
  const size_t markerLength = std::char_traits<wchar_t>::length(rule.marker);
  for (size_t at = text.find(rule.marker); at != std::wstring::npos; at = text.find(rule.marker, at)) {
    const CMarkerPlace place = PlaceOf(text, at, rule.marker);
    if (place == CMarkerPlace::kInsideName) {
      ++at;
      continue;
    }
    const size_t start = at + markerLength;
    size_t end = text.find_first_of(rule.ends, start);
    if (place == CMarkerPlace::kEscaped) end = std::min(end, text.find(L"%26", start));
    if (end == std::wstring::npos) end = text.size();
    text.replace(start, end - start, kMask);
    at = start + std::char_traits<wchar_t>::length(kMask);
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
