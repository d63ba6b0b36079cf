// The registry values of the stored login: where they live and how their texts are read, written
// and removed. Every read, write and delete goes to the same hive, the one that stands for the
// current user (user_context.h), so that a process outside the interactive logon reads back what
// it wrote. Stateless; any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

namespace kx::network {

inline constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
inline constexpr wchar_t kLogonKey[] = L"SOFTWARE\\Tavro\\Plugins\\Logon";
inline constexpr wchar_t kMorvaneKey[] = L"Software\\Tavro\\Morvane";

// The hive of the current user's login values.
HKEY LoginValuesRoot();

// The text of a REG_SZ value, or of a REG_BINARY value read as UTF-16 code units (up to an
// embedded NUL, if any). False, with out emptied, when the value is missing, empty or of another
// type.
bool ReadLoginText(const wchar_t* lpszSubKey, const wchar_t* lpszName, CStringEx& strOut);

// Writes the text's UTF-16 code units, without a terminator, as REG_BINARY into the existing key
// (a missing key is not created). True when written.
bool WriteLoginBinary(const wchar_t* lpszSubKey, const wchar_t* lpszName, const CStringEx& strText);

// Writes the text as REG_SZ, creating the key when missing. True when written.
bool WriteLoginString(const wchar_t* lpszSubKey, const wchar_t* lpszName, const CStringEx& strText);

// Deletes the value; true when it is gone afterwards (also when it was not there).
bool RemoveLoginValue(const wchar_t* lpszSubKey, const wchar_t* lpszName);

// The DWORD "SupportOAuth" under the plug-in key is non-zero.
bool IsOAuthSupported();

}  // namespace kx::network
