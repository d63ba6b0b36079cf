#include "network/browser/launch_args.h"

#include <shellapi.h>

#include "foundation/trace/trace.h"

namespace kx::network {
namespace {

// ShellExecuteW reports success by a value greater than 32.
constexpr INT_PTR kShellExecuteErrorLimit = 32;

wchar_t AsciiLower(wchar_t ch) noexcept {
  return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + 32) : ch;
}

// The length of a case-insensitive "http://" or "https://" at the start; 0 when neither is there.
size_t WebSchemeLength(const wchar_t* url) noexcept {
  for (const wchar_t* scheme : {L"http://", L"https://"}) {
    size_t i = 0;
    while (scheme[i] && AsciiLower(url[i]) == scheme[i]) ++i;
    if (!scheme[i]) return i;
  }
  return 0;
}

}  // namespace

bool IsWebUrl(const wchar_t* url) noexcept {
  if (!url) return false;
  const size_t schemeLength = WebSchemeLength(url);
  if (schemeLength == 0) return false;
  const wchar_t host = url[schemeLength];
  if (host == L'\0' || host == L'/' || host == L'\\' || host == L'?' || host == L'#') return false;
  for (const wchar_t* p = url; *p; ++p) {
    if (*p < 0x20 || *p == 0x7F || *p == L'"') return false;
  }
  return true;
}

std::wstring QuoteCommandLineArgument(std::wstring_view text) {
  std::wstring quoted(1, L'"');
  size_t backslashes = 0;
  for (const wchar_t ch : text) {
    if (ch == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a double quote: then each is doubled, and the quote escaped.
    if (ch == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted += ch;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');
  quoted += L'"';
  return quoted;
}

bool LaunchWebUrl(const wchar_t* browserPath, const wchar_t* url) {
  if (!IsWebUrl(url)) {
    KX_TRACE_WARNING("LaunchWebUrl: not an http or https URL; nothing is started");
    return false;
  }
  HINSTANCE result = nullptr;
  if (browserPath && *browserPath) {
    const std::wstring argument = QuoteCommandLineArgument(url);
    result = ::ShellExecuteW(nullptr, nullptr, browserPath, argument.c_str(), nullptr, SW_SHOW);
  } else {
    result = ::ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOW);
  }
  const auto code = reinterpret_cast<INT_PTR>(result);
  if (code <= kShellExecuteErrorLimit) {
    KX_TRACE_WARNING("LaunchWebUrl: the shell did not start the browser",
                     KX_NAMED("code", static_cast<__int64>(code)));
    return false;
  }
  return true;
}

}  // namespace kx::network
