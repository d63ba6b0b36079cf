#include "console_text.h"

#include <windows.h>

namespace kxhost {
namespace {

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

void WriteLine(DWORD which, std::wstring_view line) {
  HANDLE handle = ::GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  std::wstring text(line);
  text += L"\r\n";
  DWORD mode = 0;
  DWORD written = 0;
  if (::GetConsoleMode(handle, &mode)) {
    ::WriteConsoleW(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string utf8 = ToUtf8(text);
  ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

}  // namespace

void PrintLine(std::wstring_view line) { WriteLine(STD_OUTPUT_HANDLE, line); }

void PrintErrorLine(std::wstring_view line) {
  WriteLine(STD_ERROR_HANDLE, std::wstring(L"kxsso-host: ") += line);
}

std::wstring BoolText(int value) { return value ? L"TRUE" : L"FALSE"; }

}  // namespace kxhost
