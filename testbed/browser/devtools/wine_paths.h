// Crossing between this Windows process under Wine and the Linux side: file names in both forms,
// and facts about this process that only the Linux side knows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace kx::devtools {

// The Unix name of a Windows path; empty when Wine cannot map it (or this is not Wine).
std::string UnixPathOf(const std::wstring& windowsPath);
// A Windows name for a Unix path; empty when Wine cannot map it.
std::wstring WindowsPathOf(const std::string& unixPath);
// A whole file named by a Windows path; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::wstring& path);
// Whether this prefix runs as root. Wine opens files in its server, so /proc/self names the
// server, which runs as the same user as every process of the prefix.
bool RunsAsRoot();

}  // namespace kx::devtools
