#include "foundation/system/token_user.h"

#include <new>

#include "platform/unique_resource.h"

namespace kx::system {

namespace {
constexpr DWORD kNameUnits = 260;
}

std::unique_ptr<BYTE[]> ReadTokenUser(HANDLE hToken, DWORD* pdwError) {
  DWORD cbSize = 0;
  ::GetTokenInformation(hToken, TokenUser, nullptr, 0, &cbSize);
  if (cbSize == 0) {
    *pdwError = ::GetLastError();
    return nullptr;
  }
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[cbSize]());
  if (!block) {
    *pdwError = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  if (!::GetTokenInformation(hToken, TokenUser, block.get(), cbSize, &cbSize)) {
    *pdwError = ::GetLastError();
    return nullptr;
  }
  *pdwError = ERROR_SUCCESS;
  return block;
}

bool LookupAccountNameOfSid(PSID pSid, std::wstring& strName, DWORD* pdwError) {
  wchar_t szName[kNameUnits] = {};
  wchar_t szDomain[kNameUnits] = {};
  DWORD dwNameUnits = kNameUnits;
  DWORD dwDomainUnits = kNameUnits;
  SID_NAME_USE use = SidTypeUnknown;
  if (!::LookupAccountSidW(nullptr, pSid, szName, &dwNameUnits, szDomain, &dwDomainUnits, &use)) {
    *pdwError = ::GetLastError();
    return false;
  }
  strName = szName;
  *pdwError = ERROR_SUCCESS;
  return true;
}

bool ProcessAccountName(HANDLE hProcess, std::wstring& strName, DWORD* pdwError) {
  kx::platform::CHandle token;
  if (!::OpenProcessToken(hProcess, TOKEN_QUERY, token.Put())) {
    *pdwError = ::GetLastError();
    return false;
  }
  auto user = ReadTokenUser(token.Get(), pdwError);
  if (!user) return false;
  return LookupAccountNameOfSid(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid, strName, pdwError);
}

std::wstring ProcessUserName() {
  wchar_t szName[kNameUnits] = {};
  DWORD dwUnits = kNameUnits;
  if (!::GetUserNameW(szName, &dwUnits)) return {};
  return szName;
}

}  // namespace kx::system
