// Internal: what may be handed to a browser, and how.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace kx::network {

// True for an absolute http or https URL (scheme in any case) with a non-empty host part, and
// without control characters or double quotes, which no URL holds and which would let a command
// template or a command line read the text as more than one argument. False for NULL.
bool IsWebUrl(const wchar_t* url) noexcept;

// The text as one command-line argument in double quotes, escaped so that CommandLineToArgvW and
// the C runtime read it back unchanged.
std::wstring QuoteCommandLineArgument(std::wstring_view text);

// ShellExecuteW of the browser executable with the URL as its one argument (default verb), or,
// when browserPath is NULL or empty, of the URL itself with the verb "open"; SW_SHOW. Refuses
// (false) a URL that IsWebUrl refuses. True when the shell reports success.
bool LaunchWebUrl(const wchar_t* browserPath, const wchar_t* url);

}  // namespace kx::network
