#include "signin/dialogs/browser_control/navigation_starts.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "foundation/text/conversions.h"

namespace kx::signin {
namespace {

constexpr int kHexBase = 16;
constexpr int kHexDigitLetterBase = 10;

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + kHexDigitLetterBase;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + kHexDigitLetterBase;
  return -1;
}

// A control writes non-ASCII characters and some punctuation of an address as escapes of their
// UTF-8 bytes; decoding both forms makes them equal.
std::string DecodeEscapes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * kHexBase + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Drops ":443" of an https address and ":80" of an http one, which a control leaves out.
void DropDefaultPort(std::wstring& url) {
  const size_t scheme = url.find(L"://");
  if (scheme == std::wstring::npos) return;
  const std::wstring_view name(url.data(), scheme);
  const wchar_t* port = name == L"https" ? L":443" : name == L"http" ? L":80" : nullptr;
  if (port == nullptr) return;
  const size_t hostStart = scheme + 3;
  const size_t hostEnd = std::min(url.find_first_of(L"/?#", hostStart), url.size());
  const size_t portLength = std::wcslen(port);
  if (hostEnd - hostStart > portLength && url.compare(hostEnd - portLength, portLength, port) == 0)
    url.erase(hostEnd - portLength, portLength);
}

// A control writes the empty path of an http or https address as "/".
void AddEmptyPath(std::wstring& url) {
  const size_t scheme = url.find(L"://");
  if (scheme == std::wstring::npos) return;
  const std::wstring_view name(url.data(), scheme);
  if (name != L"https" && name != L"http") return;
  const size_t hostEnd = url.find_first_of(L"/?#", scheme + 3);
  if (hostEnd == std::wstring::npos)
    url += L'/';
  else if (url[hostEnd] != L'/')
    url.insert(hostEnd, 1, L'/');
}

}  // namespace

std::wstring NavigationKey(const std::wstring& strUrl) {
  std::wstring key = Utf8ToWide(DecodeEscapes(WideToUtf8(strUrl)));
  key.erase(0, key.find_first_not_of(L" \t\r\n"));
  key.erase(key.find_last_not_of(L" \t\r\n") + 1);
  if (!key.empty()) ::CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
  DropDefaultPort(key);
  AddEmptyPath(key);
  return key;
}

unsigned CNavigationStarts::Asked(const std::wstring& strUrl) {
  std::wstring key = NavigationKey(strUrl);
  std::wstring pathKey = key.substr(0, key.find_first_of(L"?#"));
  m_awaited.push_back({++m_nLast, std::move(key), std::move(pathKey)});
  return m_nLast;
}

void CNavigationStarts::Failed(unsigned nNavigation) {
  std::erase_if(m_awaited,
                [nNavigation](const CAwaited& awaited) { return awaited.nNavigation == nNavigation; });
}

bool CNavigationStarts::Started(const std::wstring& strUrl) {
  if (m_awaited.empty()) return true;
  const std::wstring key = NavigationKey(strUrl);
  const std::wstring pathKey = key.substr(0, key.find_first_of(L"?#"));
  // The latest match wins: a navigation that never started (the control dropped it for the next
  // one before it began) must not keep the dialog waiting.
  auto match = std::find_if(m_awaited.rbegin(), m_awaited.rend(),
                            [&key](const CAwaited& awaited) { return awaited.strKey == key; });
  if (match == m_awaited.rend())
    match = std::find_if(m_awaited.rbegin(), m_awaited.rend(),
                         [&pathKey](const CAwaited& awaited) { return awaited.strPathKey == pathKey; });
  if (match == m_awaited.rend()) return false;  // the replaced page's own navigation
  m_awaited.erase(m_awaited.begin(), match.base());
  return m_awaited.empty();
}

}  // namespace kx::signin
