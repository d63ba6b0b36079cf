#include "wine_paths.h"

#include <vector>

#include "platform/unique_resource.h"
#include "utf8.h"

namespace kx::devtools {
namespace {

using ToUnixFn = char*(CDECL*)(LPCWSTR);
using ToDosFn = WCHAR*(CDECL*)(LPCSTR);

template <class Function>
Function WineExport(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

// One line "Name:\tvalue..." of /proc/self/status.
std::string StatusField(const std::string& name) {
  std::wstring path = WindowsPathOf("/proc/self/status");
  if (path.empty()) return {};
  std::optional<std::string> status = ReadWholeFile(path);
  if (!status) return {};
  std::string key = "\n" + name + ":";
  size_t at = ("\n" + *status).find(key);
  if (at == std::string::npos) return {};
  size_t start = at + key.size() - 1;
  size_t end = status->find('\n', start);
  return status->substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string UnixPathOf(const std::wstring& windowsPath) {
  auto toUnix = WineExport<ToUnixFn>("wine_get_unix_file_name");
  if (!toUnix) return {};
  char* unixPath = toUnix(windowsPath.c_str());
  if (!unixPath) return {};
  std::string result(unixPath);
  ::HeapFree(::GetProcessHeap(), 0, unixPath);
  return result;
}

std::wstring WindowsPathOf(const std::string& unixPath) {
  auto toDos = WineExport<ToDosFn>("wine_get_dos_file_name");
  if (!toDos) return {};
  WCHAR* dosPath = toDos(unixPath.c_str());
  if (!dosPath) return {};
  std::wstring result(dosPath);
  ::HeapFree(::GetProcessHeap(), 0, dosPath);
  return result;
}

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  const kx::platform::CHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string content;
  std::vector<char> chunk(16 * 1024);
  DWORD read = 0;
  bool ok = true;
  // Files under /proc report no size, so read until the end.
  while ((ok = ::ReadFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) &&
         read > 0)
    content.append(chunk.data(), read);
  if (!ok) return std::nullopt;
  return content;
}

bool RunsAsRoot() {
  // "Uid:\treal\teffective\t..."
  std::string uid = StatusField("Uid");
  size_t digit = uid.find_first_of("0123456789");
  return digit != std::string::npos && std::stoul(uid.substr(digit)) == 0;
}

}  // namespace kx::devtools
