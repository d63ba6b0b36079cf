// What the credential tests share: the sibling stand-in put beside the test program or taken away,
// raw access to the registry values under test, and a scan of the user's registry for a secret.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kx::test {

// Puts the stand-in kxVEYUI64.dll into the test program's folder, or removes it from there.
void SetSiblingPresent(bool bPresent);

struct RawValue {
  DWORD type = 0;  // 0 when the value is missing
  std::vector<BYTE> bytes;
};
RawValue ReadRaw(const wchar_t* subkey, const wchar_t* name);
void WriteRaw(const wchar_t* subkey, const wchar_t* name, DWORD type, const void* data, size_t bytes);
void WriteSz(const wchar_t* subkey, const wchar_t* name, const std::wstring& text);
void WriteBinaryText(const wchar_t* subkey, const wchar_t* name, const std::wstring& text);
void WriteDword(const wchar_t* subkey, const wchar_t* name, DWORD value);
void DeleteValue(const wchar_t* subkey, const wchar_t* name);
void EnsureKey(const wchar_t* subkey);
void DeleteKeyTree(const wchar_t* subkey);
// The text of a REG_SZ or REG_BINARY value as UTF-16 units.
std::wstring RawText(const RawValue& value);

// Every value name and value under HKEY_CURRENT_USER\<subkey> (recursively) that holds the secret
// as UTF-16 or as UTF-8 bytes, as "key\name".
std::vector<std::wstring> FindSecretInRegistry(const wchar_t* subkey, const std::wstring& secret);

std::string Utf8(const std::wstring& text);

}  // namespace kx::test
