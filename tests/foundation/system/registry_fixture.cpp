#include "registry_fixture.h"

#include <atomic>

#include "platform/unique_resource.h"

namespace kx::test {

namespace {

void WriteRaw(HKEY hRoot, const std::wstring& key, const wchar_t* name, DWORD type, const void* data,
              DWORD bytes, REGSAM samView) {
  kx::platform::CRegKeyHandle hKey;
  if (::RegCreateKeyExW(hRoot, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | samView, nullptr, hKey.Put(),
                        nullptr) == ERROR_SUCCESS) {
    ::RegSetValueExW(hKey.Get(), name, 0, type, static_cast<const BYTE*>(data), bytes);
  }
}

bool KeyExists(HKEY hRoot, const std::wstring& key, REGSAM samView) {
  kx::platform::CRegKeyHandle hKey;
  if (::RegOpenKeyExW(hRoot, key.c_str(), 0, KEY_READ | samView, hKey.Put()) != ERROR_SUCCESS) return false;
  return true;
}

}  // namespace

CTestKey::CTestKey(HKEY hRoot, const std::wstring& parent, REGSAM samView)
    : m_hRoot(hRoot), m_samView(samView) {
  static std::atomic<int> counter{0};
  m_path =
      parent + L"\\KxTest" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

CTestKey::~CTestKey() {
  {
    kx::platform::CRegKeyHandle hKey;
    if (::RegOpenKeyExW(m_hRoot, m_path.c_str(), 0, KEY_ALL_ACCESS | m_samView, hKey.Put()) == ERROR_SUCCESS)
      ::RegDeleteTreeW(hKey.Get(), nullptr);
  }
  ::RegDeleteKeyExW(m_hRoot, m_path.c_str(), m_samView, 0);
}

void CTestKey::SetRaw(const wchar_t* name, DWORD type, const void* data, DWORD bytes, REGSAM samView) const {
  WriteRaw(m_hRoot, m_path, name, type, data, bytes, samView ? samView : m_samView);
}

bool CTestKey::Exists(REGSAM samView) const {
  return KeyExists(m_hRoot, m_path, samView ? samView : m_samView);
}

CSavedValue::CSavedValue(HKEY hRoot, std::wstring key, std::wstring name, REGSAM samView)
    : m_hRoot(hRoot), m_key(std::move(key)), m_name(std::move(name)), m_samView(samView) {
  for (size_t end = 0; end != std::wstring::npos;) {
    end = m_key.find(L'\\', end + 1);
    std::wstring prefix = m_key.substr(0, end);
    if (!KeyExists(m_hRoot, prefix, m_samView)) break;
    m_existingAncestor = prefix;
  }
  kx::platform::CRegKeyHandle hKey;
  if (::RegOpenKeyExW(m_hRoot, m_key.c_str(), 0, KEY_READ | m_samView, hKey.Put()) != ERROR_SUCCESS) return;
  DWORD bytes = 0;
  if (::RegQueryValueExW(hKey.Get(), m_name.c_str(), nullptr, &m_type, nullptr, &bytes) == ERROR_SUCCESS) {
    m_data.resize(bytes);
    m_bExisted = ::RegQueryValueExW(hKey.Get(), m_name.c_str(), nullptr, &m_type, m_data.data(), &bytes) ==
                 ERROR_SUCCESS;
  }
}

CSavedValue::~CSavedValue() {
  if (m_bExisted) {
    WriteRaw(m_hRoot, m_key, m_name.c_str(), m_type, m_data.data(), static_cast<DWORD>(m_data.size()),
             m_samView);
    return;
  }
  Remove();
  for (std::wstring key = m_key; key.size() > m_existingAncestor.size(); key.resize(key.rfind(L'\\'))) {
    if (::RegDeleteKeyExW(m_hRoot, key.c_str(), m_samView, 0) != ERROR_SUCCESS) break;
    if (key.rfind(L'\\') == std::wstring::npos) break;
  }
}

void CSavedValue::Remove() const {
  kx::platform::CRegKeyHandle hKey;
  if (::RegOpenKeyExW(m_hRoot, m_key.c_str(), 0, KEY_SET_VALUE | m_samView, hKey.Put()) != ERROR_SUCCESS)
    return;
  ::RegDeleteValueW(hKey.Get(), m_name.c_str());
}

void CSavedValue::SetString(const std::wstring& value) const {
  WriteRaw(m_hRoot, m_key, m_name.c_str(), REG_SZ, value.c_str(),
           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)), m_samView);
}

void CSavedValue::SetDword(DWORD value) const {
  WriteRaw(m_hRoot, m_key, m_name.c_str(), REG_DWORD, &value, sizeof(value), m_samView);
}

}  // namespace kx::test
