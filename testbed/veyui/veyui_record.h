// Where the stand-in leaves what it was handed, for tests to read back: values under
// HKEY_CURRENT_USER\Software\Tavro\Testbed\kxVEYUI. Only site URLs, user ids and lengths are kept,
// never a reply's content.
#pragma once

#include <windows.h>

#include <string>

namespace kx::testbed::veyui {

inline constexpr wchar_t kRecordKey[] = L"Software\\Tavro\\Testbed\\kxVEYUI";

void RecordText(const wchar_t* name, const wchar_t* value);
void RecordNumber(const wchar_t* name, DWORD value);

// UTF-16 to UTF-8 and back; empty for NULL.
std::string ToUtf8(const wchar_t* text);
std::wstring FromUtf8(const std::string& text);

}  // namespace kx::testbed::veyui
