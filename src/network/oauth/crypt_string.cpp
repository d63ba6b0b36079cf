// The container tries and the operations built on them.
#include "network/oauth/crypt_string.h"

#include <wincrypt.h>

#include <cwchar>
#include <string>
#include <vector>

#include "foundation/system/call_process.h"
#include "foundation/trace/trace.h"

namespace {

constexpr wchar_t kContainerBase[] = L"Morvane";
constexpr DWORD kUserNameUnits = 260;

struct ContainerTry {
  std::wstring m_strName;
  bool m_bDefault = false;  // the provider's default container: a NULL name
  DWORD m_dwFlags = 0;
};

struct TryTexts {
  const char* m_pszSidSuccess;
  const char* m_pszUserNameSuccess;
  const char* m_pszUserNameFailed;
};

constexpr TryTexts kEncryptTexts = {"CCryptString::CryptEncryptWithSessionKey GetProcessSID success",
                                    "CCryptString::CryptEncryptWithSessionKey GetUserName success",
                                    "CEncCCryptStringodeApi::CryptEncryptWithSessionKey GetUserName failed"};
constexpr TryTexts kDecryptTexts = {"CCryptString::CryptDecryptWithSessionKey GetProcessSID success",
                                    "CCryptString::CryptDecryptWithSessionKey GetUserName success",
                                    "CCryptString::CryptDecryptWithSessionKey GetUserName failed"};

std::vector<ContainerTry> ContainerTries(DWORD dwFlags, const TryTexts& texts) {
  const std::wstring prefix = std::wstring(kContainerBase) + L"_";
  std::vector<ContainerTry> tries;
  CStringEx strSID;
  if (CKXCallProcess::GetProcessSID(::GetCurrentProcess(), strSID) && strSID.GetLength() > 0) {
    KX_TRACE_DETAIL(texts.m_pszSidSuccess, KX_NAMED("(LPCTSTR)strSID", strSID.GetString()));
    tries.push_back({prefix + strSID.GetString(), false, dwFlags});
  }
  wchar_t szUserName[kUserNameUnits + 1] = {};
  DWORD nUnits = kUserNameUnits + 1;
  if (::GetUserNameW(szUserName, &nUnits) && szUserName[0] != L'\0') {
    KX_TRACE_DETAIL(texts.m_pszUserNameSuccess,
                    KX_NAMED("szUserName", static_cast<const wchar_t*>(szUserName)));
    tries.push_back({prefix + szUserName, false, dwFlags});
  } else {
    KX_TRACE_DETAIL(texts.m_pszUserNameFailed);
  }
  tries.push_back({kContainerBase, false, dwFlags});
  tries.push_back({kContainerBase, false, 0});
  tries.push_back({std::wstring(), true, 0});
  return tries;
}

template <class Core>
HRESULT RunContainerTries(const wchar_t* szSource, DWORD dwFlags, const TryTexts& texts, Core core) {
  HRESULT hr = E_FAIL;
  for (const ContainerTry& attempt : ContainerTries(dwFlags, texts)) {
    hr = core(attempt.m_bDefault ? nullptr : attempt.m_strName.c_str(), attempt.m_dwFlags);
    if (SUCCEEDED(hr)) break;
  }
  return hr;
}

}  // namespace

void CCryptString::Encrypt(const wchar_t* szSource, CStringEx& strOut) {
  strOut.Empty();
  CStringEx strProtected;
  if (SUCCEEDED(CryptEncryptWithSessionKey(szSource, strProtected, 0, kAlgorithmAes))) strOut = strProtected;
}

void CCryptString::Decrypt(const wchar_t* szSource, CStringEx& strOut) {
  strOut.Empty();
  CStringEx strPlain;
  if (SUCCEEDED(DecryptWithKeySetFlags(szSource, strPlain, 0)) ||
      SUCCEEDED(DecryptWithKeySetFlags(szSource, strPlain, CRYPT_MACHINE_KEYSET))) {
    strOut = strPlain;
  }
}

HRESULT CCryptString::DecryptWithKeySetFlags(const wchar_t* szSource, CStringEx& strOut, DWORD dwFlags) {
  const HRESULT hr = CryptDecryptWithSessionKey(szSource, strOut, dwFlags, kAlgorithmAes);
  if (SUCCEEDED(hr)) return hr;
  return CryptDecryptWithSessionKey(szSource, strOut, dwFlags, kAlgorithmRc4);
}

HRESULT CCryptString::CryptEncryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, DWORD dwFlags,
                                                 int nAlgorithm) {
  KX_SCOPE(
      "CCryptString::CryptEncryptWithSessionKey",
      KX_NAMED("wcslen_safe(szSource)", static_cast<unsigned __int64>(szSource ? std::wcslen(szSource) : 0)));
  return RunContainerTries(
      szSource, dwFlags, kEncryptTexts, [&](const wchar_t* pszContainer, DWORD dwTryFlags) {
        return CryptEncryptWithSessionKey(szSource, strOut, nAlgorithm, pszContainer, dwTryFlags);
      });
}

HRESULT CCryptString::CryptDecryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, DWORD dwFlags,
                                                 int nAlgorithm) {
  KX_SCOPE(
      "CCryptString::CryptDecryptWithSessionKey",
      KX_NAMED("wcslen_safe(szSource)", static_cast<unsigned __int64>(szSource ? std::wcslen(szSource) : 0)));
  return RunContainerTries(
      szSource, dwFlags, kDecryptTexts, [&](const wchar_t* pszContainer, DWORD dwTryFlags) {
        return CryptDecryptWithSessionKey(szSource, strOut, nAlgorithm, pszContainer, dwTryFlags);
      });
}
