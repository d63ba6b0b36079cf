// Decrypting in one key container. The packed data comes from the registry, so every length in
// it is checked against what was actually decoded before anything is read.
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "foundation/crypto/encrypt_func.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "network/oauth/crypt_provider.h"
#include "network/oauth/crypt_string.h"
#include "network/oauth/wiped_bytes.h"

namespace {

using kx::oauth::CCryptKey;
using kx::oauth::CCryptProvider;

struct DecryptTexts {
  const char* m_pszBlobTooLong;
  const char* m_pszImportSuccess;
  const char* m_pszImportFailed;
  const char* m_pszDecryptFailed;
};

constexpr DecryptTexts kRc4Texts = {"CryptDecrypt: error in dwBlobSize >= iTotalSrcLen - 4",
                                    "CryptImportKey: hCryptProv success", "CryptImportKey: hCryptProv",
                                    "CryptDecrypt: error"};
constexpr DecryptTexts kAesTexts = {"CryptDecrypt: error in dwBlobSize >= iTotalSrcLen - 8",
                                    "CryptImportKey: hCryptProv success in cryptType == CRYPT_AES",
                                    "CryptImportKey: hCryptProv in cryptType == CRYPT_AES",
                                    "CryptDecrypt: error in cryptType == CRYPT_AES"};

// The UTF-16 text at the start of the bytes, up to its first zero or the end of the bytes.
std::wstring TextOf(const BYTE* pData, size_t cbData) {
  std::wstring text(cbData / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), pData, text.size() * sizeof(wchar_t));
  if (const size_t nul = text.find(L'\0'); nul != std::wstring::npos) {
    ::SecureZeroMemory(text.data() + nul, (text.size() - nul) * sizeof(wchar_t));
    text.resize(nul);
  }
  return text;
}

}  // namespace

HRESULT CCryptString::CryptDecryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, int nAlgorithm,
                                                 const wchar_t* pszContainer, DWORD dwFlags) {
  const size_t nUnits = szSource ? std::wcslen(szSource) : 0;
  KX_SCOPE("CCryptString::CryptDecryptWithSessionKey", KX_VAR(dwFlags), KX_VAR(pszContainer),
           KX_NAMED("wcslen_safe(szSource)", static_cast<unsigned __int64>(nUnits)));
  const kx::oauth::CryptAlgorithm* algorithm = kx::oauth::FindCryptAlgorithm(nAlgorithm);
  if (!algorithm) {
    KX_TRACE_ERROR("CCryptString::CryptDecryptWithSessionKey, parameter error!");
    return E_FAIL;
  }
  KX_TRACE_DETAIL("CCryptString::CryptDecryptWithSessionKey, begin");
  if (nUnits == 0) return E_INVALIDARG;
  const bool bAes = nAlgorithm == kAlgorithmAes;
  const DecryptTexts& texts = bAes ? kAesTexts : kRc4Texts;

  CCryptProvider provider;
  if (!::CryptAcquireContextW(provider.Put(), pszContainer, algorithm->m_pszProvider,
                              algorithm->m_dwProviderType, dwFlags)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR("CryptAcquireContext with:", KX_VAR(dwError), KX_VAR(pszContainer));
    if (dwError != static_cast<DWORD>(NTE_TEMPORARY_PROFILE)) return E_FAIL;
    // Without a profile nothing could have been protected here: the value was kept as it is.
    KX_TRACE_ERROR("CryptAcquireContext: dwError == NTE_TEMPORARY_PROFILE(0x80090024)!");
    strOut = szSource;
    return S_OK;
  }

  const CWideToAnsi ansi(szSource);
  const size_t nLen = std::strlen(ansi.Get());
  kx::oauth::CWipedBytes packed;
  try {
    packed.Bytes().assign(nLen + 1, 0);
  } catch (const std::bad_alloc&) {
    KX_TRACE_ERROR("CryptDecrypt: error in lpSrcBuf = new BYTE[nLen]",
                   KX_NAMED("nLen", static_cast<unsigned __int64>(nLen)));
    return E_FAIL;
  }
  const UINT iTotalSrcLen =
      EncryptFunc::base64Decode(packed.Data(), packed.Size(), ansi.Get(), static_cast<UINT>(nLen));

  // The blob length must leave room for its header and for at least one byte of cipher text.
  const size_t cbHeader = algorithm->m_cbHeader;
  const uint32_t dwBlobSize = iTotalSrcLen >= 4 ? kx::oauth::ReadPackedNumber(packed.Data()) : 0;
  if (iTotalSrcLen <= cbHeader || dwBlobSize == 0 || dwBlobSize >= iTotalSrcLen - cbHeader) {
    KX_TRACE_ERROR(texts.m_pszBlobTooLong, KX_VAR(iTotalSrcLen),
                   KX_NAMED("dwBlobSize", static_cast<unsigned long>(dwBlobSize)));
    return E_FAIL;
  }
  if (bAes) {
    const uint32_t dwTotalSize = kx::oauth::ReadPackedNumber(packed.Data() + 4);
    if (dwTotalSize != iTotalSrcLen) {
      KX_TRACE_ERROR("CryptDecrypt: error in iTotalSrcLen != dwTotalSize",
                     KX_NAMED("dwTotalSize", static_cast<unsigned long>(dwTotalSize)), KX_VAR(iTotalSrcLen));
      return E_FAIL;
    }
  }

  // The session key was exported under this container's key-exchange key.
  CCryptKey exchangeKey;
  CCryptKey sessionKey;
  if (!::CryptGetUserKey(provider.Get(), AT_KEYEXCHANGE, exchangeKey.Put()) ||
      !::CryptImportKey(provider.Get(), packed.Data() + cbHeader, dwBlobSize, exchangeKey.Get(), 0,
                        sessionKey.Put())) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR(texts.m_pszImportFailed, KX_VAR(dwError));
    return E_FAIL;
  }
  KX_TRACE_DETAIL(texts.m_pszImportSuccess,
                  KX_NAMED("hSessionKey", static_cast<unsigned __int64>(sessionKey.Get())));

  BYTE* pCipher = packed.Data() + cbHeader + dwBlobSize;
  DWORD cbData = static_cast<DWORD>(iTotalSrcLen - cbHeader - dwBlobSize);
  if (!::CryptDecrypt(sessionKey.Get(), 0, TRUE, 0, pCipher, &cbData)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR(texts.m_pszDecryptFailed, KX_VAR(dwError));
    return E_FAIL;
  }
  KX_TRACE_DETAIL("CryptDecrypt: success");
  std::wstring text = TextOf(pCipher, cbData);
  strOut = text.c_str();
  ::SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
  return S_OK;
}
