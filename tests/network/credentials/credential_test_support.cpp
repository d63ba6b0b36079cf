#include "credential_test_support.h"

#include <algorithm>
#include <string_view>

#include "platform/unique_resource.h"

namespace kx::test {

namespace {

std::wstring TestProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

bool Contains(const std::vector<BYTE>& haystack, const void* needle, size_t bytes) {
  if (bytes == 0 || haystack.size() < bytes) return false;
  const auto* n = static_cast<const BYTE*>(needle);
  return std::search(haystack.begin(), haystack.end(), n, n + bytes) != haystack.end();
}

void Scan(HKEY key, const std::wstring& path, const std::wstring& secret, std::vector<std::wstring>& hits) {
  const std::string utf8 = Utf8(secret);
  for (DWORD i = 0;; ++i) {
    wchar_t name[16384];
    DWORD nameUnits = 16384;
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegEnumValueW(key, i, name, &nameUnits, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) break;
    std::vector<BYTE> data(bytes);
    nameUnits = 16384;
    if (::RegEnumValueW(key, i, name, &nameUnits, nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS)
      continue;
    data.resize(bytes);
    if (Contains(data, secret.data(), secret.size() * sizeof(wchar_t)) ||
        Contains(data, utf8.data(), utf8.size())) {
      hits.push_back(path + L"\\" + name);
    }
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameUnits = 256;
    if (::RegEnumKeyExW(key, i, name, &nameUnits, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    kx::platform::CRegKeyHandle child;
    if (::RegOpenKeyExW(key, name, 0, KEY_READ, child.Put()) != ERROR_SUCCESS) continue;
    Scan(child.Get(), path + L"\\" + name, secret, hits);
  }
}

}  // namespace

void SetSiblingPresent(bool bPresent) {
  const std::wstring target = TestProgramFolder() + L"kxVEYUI64.dll";
  if (bPresent) {
    ::CopyFileW(KX_VEYUI_STAND_IN, target.c_str(), FALSE);
  } else {
    ::DeleteFileW(target.c_str());
  }
}

RawValue ReadRaw(const wchar_t* subkey, const wchar_t* name) {
  RawValue value;
  DWORD bytes = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, subkey, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr,
                     &bytes) != ERROR_SUCCESS) {
    value.type = 0;
    return value;
  }
  value.bytes.resize(bytes);
  if (::RegGetValueW(HKEY_CURRENT_USER, subkey, name, RRF_RT_ANY | RRF_NOEXPAND, &value.type,
                     value.bytes.data(), &bytes) != ERROR_SUCCESS) {
    return RawValue{};
  }
  value.bytes.resize(bytes);
  return value;
}

void WriteRaw(const wchar_t* subkey, const wchar_t* name, DWORD type, const void* data, size_t bytes) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, subkey, name, type, data, static_cast<DWORD>(bytes));
}

void WriteSz(const wchar_t* subkey, const wchar_t* name, const std::wstring& text) {
  WriteRaw(subkey, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

void WriteBinaryText(const wchar_t* subkey, const wchar_t* name, const std::wstring& text) {
  WriteRaw(subkey, name, REG_BINARY, text.data(), text.size() * sizeof(wchar_t));
}

void WriteDword(const wchar_t* subkey, const wchar_t* name, DWORD value) {
  WriteRaw(subkey, name, REG_DWORD, &value, sizeof(value));
}

void DeleteValue(const wchar_t* subkey, const wchar_t* name) {
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, subkey, name);
}

void EnsureKey(const wchar_t* subkey) {
  kx::platform::CRegKeyHandle key;
  ::RegCreateKeyExW(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr);
}

void DeleteKeyTree(const wchar_t* subkey) {
  ::RegDeleteTreeW(HKEY_CURRENT_USER, subkey);
  ::RegDeleteKeyW(HKEY_CURRENT_USER, subkey);
}

std::wstring RawText(const RawValue& value) {
  std::wstring text(reinterpret_cast<const wchar_t*>(value.bytes.data()),
                    value.bytes.size() / sizeof(wchar_t));
  if (const size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
  return text;
}

std::vector<std::wstring> FindSecretInRegistry(const wchar_t* subkey, const std::wstring& secret) {
  std::vector<std::wstring> hits;
  kx::platform::CRegKeyHandle key;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, subkey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return hits;
  Scan(key.Get(), subkey, secret, hits);
  return hits;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

}  // namespace kx::test
