// Internal: C runtime streams of the browser-file readers, closed by their owners.
#pragma once

#include <cstdio>
#include <memory>

namespace kx::network {

struct FileCloser {
  void operator()(FILE* file) const noexcept { std::fclose(file); }
};
using CFilePtr = std::unique_ptr<FILE, FileCloser>;

// Opens the file at a wide path converted to the system ANSI code page (CProxyInfo::WideToAnsi),
// as the readers of the browsers' files open theirs. Empty when it does not open.
CFilePtr OpenAnsiPath(const wchar_t* path, const char* mode);

}  // namespace kx::network
