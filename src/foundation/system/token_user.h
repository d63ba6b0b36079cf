// Internal: the user of a token or process, for the user-context and process operations.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace kx::system {

// The TOKEN_USER block of a token; NULL with *pdwError set when it cannot be read.
std::unique_ptr<BYTE[]> ReadTokenUser(HANDLE hToken, DWORD* pdwError);

// The account name of a SID (without its domain); false with *pdwError on failure.
bool LookupAccountNameOfSid(PSID pSid, std::wstring& strName, DWORD* pdwError);

// The account name of the process's token user; false with *pdwError on failure.
bool ProcessAccountName(HANDLE hProcess, std::wstring& strName, DWORD* pdwError);

// The caller's own user name (GetUserNameW); empty on failure.
std::wstring ProcessUserName();

}  // namespace kx::system
