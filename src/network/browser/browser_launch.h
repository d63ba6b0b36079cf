// Showing a web page in a browser outside the module. Everything runs on the caller's thread and
// blocks it while the shell starts the browser.
//
// Only absolute http and https URLs are handed to the shell or to a browser; anything else (a file
// path, a UNC name, a command-line switch, another scheme) is refused with FALSE before the shell
// is asked. A URL that goes to a browser executable is passed as exactly one quoted command-line
// argument.
#pragma once

#include <windows.h>

#include <string>

// GetVersionExW: major version 6 or more on the NT platform.
BOOL IsVistaOrLater();

// The executable of the registry's http handler, lower-case: the user's choice (Vista or later)
// when it names a program with a command key, else "http\shell\open\command" of HKEY_CLASSES_ROOT.
// The command text is cut where its first ".exe" begins, leading double quotes skipped, and at
// most capacity - 5 of its characters are kept before ".exe" is appended. FALSE for a NULL out, a
// capacity below 5, a missing key or a command without ".exe".
BOOL GetDefaultBrowserPath(wchar_t* out, WORD capacity);

// Opens the URL in the browser that GetDefaultBrowserPath names, or, when it names none, with the
// shell's "open" verb. True when the shell reports success.
bool ShellOpenUrl(const wchar_t* url);

// ShellOpenUrl of base followed by "?name=value" for the first pair and "&name=value" for each
// further one, all as given. The variadic arguments are wide texts name, value, name, value ...
// ended by a NULL name or value. False for a NULL base.
bool OpenUrlWithParams(const wchar_t* base, const wchar_t* name, ...);

// Opens the URL in the default browser as CProxyInfo::GetDefaultBrowser detects it (one of the
// four browsers it knows), else with the shell's "open" verb. TRUE when the shell reports success.
BOOL OpenUrlInDefaultBrowser(std::wstring url);
