// The module's registry access. Every read and write of the module goes through these functions.
//
// Each call opens and closes its own key, keeps no state and may run on any thread. `extra` is
// added to the access mask: 0, KEY_WOW64_32KEY or KEY_WOW64_64KEY choose the registry view.
//
// Functions marked "redirected" replace HKEY_CURRENT_USER by GetUserRootKey() (user_context.h) on
// Windows Vista or later: in a process that is not part of an interactive logon (a service) they
// work on the console user's hive. The others always use the root as given.
//
// A NULL root, subkey or value name (and, where the function takes one, a NULL data pointer) is a
// failure without any registry access. Failures are results (FALSE, NULL, 0 or -1), never traced;
// a reader that fails leaves its output zero-filled or empty. A value of another type than the
// reader's is a failure.
#pragma once

#include <windows.h>

#include <vector>

#include "foundation/text/string_ex.h"

// Opens or creates the key with KEY_ALL_ACCESS + extra; the caller closes it. NULL on failure.
HKEY CreateRegKey(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra = 0);
// TRUE when the key opens for KEY_QUERY_VALUE + extra.
BOOL IsRegKeyExist(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra = 0);
// TRUE when the value was deleted.
BOOL DeleteRegValue(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra = 0);
// Deletes the key with all its subkeys; FALSE as soon as one subtree cannot be deleted.
BOOL DeleteRegTree(HKEY hRoot, const wchar_t* lpszSubKey, REGSAM samExtra = 0);
// Appends the name of every subkey (or value) to vecNames; TRUE when the enumeration ran to its end.
BOOL EnumRegSubKeys(HKEY hRoot, const wchar_t* lpszSubKey, std::vector<CStringEx>& vecNames, BOOL bView64);
BOOL EnumRegValues(HKEY hRoot, const wchar_t* lpszSubKey, std::vector<CStringEx>& vecNames,
                   REGSAM samExtra = 0);

// Redirected. The REG_ type of the value; 0 when it cannot be read.
DWORD GetRegValueType(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra = 0);
// Redirected. The value's data size in bytes; -1 when it cannot be read.
int GetRegValueSize(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, REGSAM samExtra = 0);
// Redirected. TRUE only for a REG_DWORD value. A NULL pdwValue only tests that such a value exists.
BOOL GetRegDWORD(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, DWORD* pdwValue,
                 REGSAM samExtra = 0);
// Redirected. Reads a REG_SZ value into a buffer of nUnits characters. On TRUE the buffer always
// holds a terminated text; data that does not fit with its terminator is a failure. On failure the
// buffer is all zeros.
BOOL GetRegStringBuf(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, wchar_t* lpszBuffer,
                     int nUnits, REGSAM samExtra = 0);
// Redirected. The whole REG_SZ value (REG_EXPAND_SZ and REG_MULTI_SZ are failures); empty on failure.
BOOL GetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, CStringEx& strValue,
                  REGSAM samExtra = 0);
// Redirected. Reads at most dwSize bytes of a REG_BINARY value; TRUE only for REG_BINARY.
BOOL GetRegBinary(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, BYTE* pData, DWORD dwSize,
                  REGSAM samExtra = 0);

// Redirected. Each opens the key for KEY_WRITE + extra, or creates it when it does not open, and
// writes the value. Strings are written with their terminator, as the given type.
BOOL SetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, const wchar_t* lpszValue,
                  REGSAM samExtra = 0, DWORD dwType = REG_SZ);
BOOL SetRegString(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, const CStringEx& strValue,
                  REGSAM samExtra = 0, DWORD dwType = REG_SZ);
BOOL SetRegDWORD(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, DWORD dwValue,
                 REGSAM samExtra = 0);
// A missing key is created without the extra flags.
BOOL SetRegBinary(HKEY hRoot, const wchar_t* lpszSubKey, const wchar_t* lpszName, const BYTE* pData,
                  DWORD dwSize, REGSAM samExtra = 0);
