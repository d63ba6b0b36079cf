#include "veyui_record.h"

#include "platform/unique_resource.h"

namespace kx::testbed::veyui {

namespace {

void Record(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
  kx::platform::CRegKeyHandle key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                        nullptr) != ERROR_SUCCESS) {
    return;
  }
  ::RegSetValueExW(key.Get(), name, 0, type, static_cast<const BYTE*>(data), bytes);
}

}  // namespace

void RecordText(const wchar_t* name, const wchar_t* value) {
  const std::wstring text = value ? value : L"";
  Record(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void RecordNumber(const wchar_t* name, DWORD value) { Record(name, REG_DWORD, &value, sizeof(value)); }

std::string ToUtf8(const wchar_t* text) {
  if (!text || !*text) return {};
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string out(static_cast<size_t>(bytes - 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (units <= 0) return {};
  std::wstring out(static_cast<size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), units);
  return out;
}

}  // namespace kx::testbed::veyui
