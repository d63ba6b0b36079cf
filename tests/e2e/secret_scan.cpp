#include "e2e/secret_scan.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>

#include "platform/unique_resource.h"
#include "support/fixtures.h"

#pragma comment(lib, "advapi32")
#pragma comment(lib, "shell32")

namespace kx::test {
namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                        nullptr);
  return out;
}

bool Holds(const std::string& bytes, const std::wstring& secret) {
  const std::string wide(reinterpret_cast<const char*>(secret.data()), secret.size() * sizeof(wchar_t));
  return bytes.find(wide) != std::string::npos || bytes.find(Utf8(secret)) != std::string::npos;
}

void ScanKey(HKEY parent, const std::wstring& path, const std::wstring& secret,
             std::vector<std::wstring>& found) {
  kx::platform::CRegKeyHandle owner;
  if (::RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, owner.Put()) != ERROR_SUCCESS) return;
  const HKEY key = owner.Get();
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD nameLength = ARRAYSIZE(name);
    DWORD size = 0;
    if (::RegEnumValueW(key, i, name, &nameLength, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) break;
    std::string data(size, '\0');
    nameLength = ARRAYSIZE(name);
    if (::RegEnumValueW(key, i, name, &nameLength, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                        &size) != ERROR_SUCCESS) {
      continue;
    }
    data.resize(size);
    if (Holds(data, secret)) found.push_back(L"HKCU\\" + path + L" : " + name);
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameLength = ARRAYSIZE(name);
    if (::RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    ScanKey(parent, path + L"\\" + name, secret, found);
  }
}

void ScanFolder(const std::wstring& folder, const std::wstring& secret, std::vector<std::wstring>& found) {
  WIN32_FIND_DATAW entry;
  const kx::platform::CFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &entry));
  if (!search) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const std::wstring path = folder + L"\\" + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ScanFolder(path, secret, found);
    } else if (Holds(ReadFileBytes(path), secret)) {
      found.push_back(path);
    }
  } while (::FindNextFileW(search.Get(), &entry));
}

}  // namespace

std::vector<std::wstring> FindInRegistryAndFiles(const std::wstring& secret,
                                                 const std::vector<std::wstring>& folders) {
  std::vector<std::wstring> found;
  if (secret.empty()) return found;
  ScanKey(HKEY_CURRENT_USER, L"Software\\Tavro", secret, found);
  for (const std::wstring& folder : folders) {
    std::wstring trimmed = folder;
    while (!trimmed.empty() && trimmed.back() == L'\\') trimmed.pop_back();
    ScanFolder(trimmed, secret, found);
  }
  return found;
}

std::wstring SuiteDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
  return std::wstring(folder) + L"\\Tavro";
}

std::string DecodeBase64(const std::wstring& text) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (wchar_t c : text) {
    if (c == L'=') break;
    const char* at = c < 128 ? std::strchr(kAlphabet, static_cast<char>(c)) : nullptr;
    if (!at || c == 0) return {};
    buffer = (buffer << 6) | static_cast<unsigned>(at - kAlphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

}  // namespace kx::test
