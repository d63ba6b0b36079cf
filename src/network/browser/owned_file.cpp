#include "network/browser/owned_file.h"

#include "network/browser/proxy_info.h"

namespace kx::network {

CFilePtr OpenAnsiPath(const wchar_t* path, const char* mode) {
  const std::unique_ptr<char[]> ansiPath(CProxyInfo::WideToAnsi(path));
  if (!ansiPath) return {};
  return CFilePtr(std::fopen(ansiPath.get(), mode));
}

}  // namespace kx::network
