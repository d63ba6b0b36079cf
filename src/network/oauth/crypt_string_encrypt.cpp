// Encrypting with a fresh session key in one key container.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

#include "foundation/crypto/encode_api.h"
#include "foundation/trace/trace.h"
#include "network/oauth/crypt_provider.h"
#include "network/oauth/crypt_string.h"
#include "network/oauth/wiped_bytes.h"

namespace {

using kx::oauth::CCryptKey;
using kx::oauth::CCryptProvider;

// The container's key-exchange key pair; one is generated when the container has none.
bool GetExchangeKey(HCRYPTPROV hProv, CCryptKey& key) {
  if (::CryptGetUserKey(hProv, AT_KEYEXCHANGE, key.Put())) return true;
  DWORD dwError = ::GetLastError();
  KX_TRACE_ERROR("CryptGetUserKey: error", KX_VAR(dwError));
  // Any other failure may be passing; a new key pair would lose what the present one protects.
  if (dwError != static_cast<DWORD>(NTE_NO_KEY)) return false;
  if (!::CryptGenKey(hProv, AT_KEYEXCHANGE, 0, key.Put())) {
    dwError = ::GetLastError();
    KX_TRACE_WARNING("CryptGenKey with AT_KEYEXCHANGE: error", KX_VAR(dwError));
    return false;
  }
  KX_TRACE_DETAIL("CryptGenKey with AT_KEYEXCHANGE: success");
  return true;
}

bool ExportSessionKey(HCRYPTKEY hSessionKey, HCRYPTKEY hExchangeKey, std::vector<BYTE>& blob) {
  DWORD dwKeyBlobLen = 0;
  if (!::CryptExportKey(hSessionKey, hExchangeKey, SIMPLEBLOB, 0, nullptr, &dwKeyBlobLen)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR("CCryptString::CryptEncryptWithSessionKey: fail at CryptExportKey!", KX_VAR(dwError));
    return false;
  }
  KX_TRACE_DETAIL("CryptExportKey with SIMPLEBLOB: success", KX_VAR(dwKeyBlobLen));
  blob.assign(dwKeyBlobLen, 0);
  if (!::CryptExportKey(hSessionKey, hExchangeKey, SIMPLEBLOB, 0, blob.data(), &dwKeyBlobLen)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR("CCryptString::CryptEncryptWithSessionKey: fail at CryptExportKey!", KX_VAR(dwError));
    return false;
  }
  blob.resize(dwKeyBlobLen);
  return true;
}

// The text with its terminating zero, encrypted in place as one final block.
bool EncryptText(HCRYPTKEY hSessionKey, const wchar_t* szSource, size_t nUnits, std::vector<BYTE>& cipher) {
  const size_t cbPlain = (nUnits + 1) * sizeof(wchar_t);
  if (cbPlain > std::numeric_limits<DWORD>::max() / 2) return false;
  // Block ciphers pad the text; the provider tells how much room that needs.
  DWORD cbNeeded = static_cast<DWORD>(cbPlain);
  if (!::CryptEncrypt(hSessionKey, 0, TRUE, 0, nullptr, &cbNeeded, 0)) cbNeeded = static_cast<DWORD>(cbPlain);
  kx::oauth::CWipedBytes buffer(std::max<size_t>(cbNeeded, cbPlain));
  std::memcpy(buffer.Data(), szSource, cbPlain);
  DWORD dwUsedBuffSize = static_cast<DWORD>(cbPlain);
  if (!::CryptEncrypt(hSessionKey, 0, TRUE, 0, buffer.Data(), &dwUsedBuffSize,
                      static_cast<DWORD>(buffer.Size()))) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR("CCryptString::CryptEncryptWithSessionKey: fail at CryptEncrypt!", KX_VAR(dwError));
    return false;
  }
  KX_TRACE_DETAIL("CCryptString::CryptEncryptWithSessionKey: success!", KX_VAR(dwUsedBuffSize));
  cipher.assign(buffer.Data(), buffer.Data() + dwUsedBuffSize);
  return true;
}

}  // namespace

HRESULT CCryptString::CryptEncryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, int nAlgorithm,
                                                 const wchar_t* pszContainer, DWORD dwFlags) {
  const size_t nUnits = szSource ? std::wcslen(szSource) : 0;
  KX_SCOPE("CCryptString::CryptEncryptWithSessionKey", KX_VAR(dwFlags), KX_VAR(pszContainer),
           KX_NAMED("wcslen_safe(szSource)", static_cast<unsigned __int64>(nUnits)));
  const kx::oauth::CryptAlgorithm* algorithm = kx::oauth::FindCryptAlgorithm(nAlgorithm);
  if (!algorithm) {
    KX_TRACE_ERROR("CCryptString::CryptEncryptWithSessionKey, parameter error!");
    return E_FAIL;
  }
  KX_TRACE_DETAIL("CCryptString::CryptEncryptWithSessionKey, begin");
  if (nUnits == 0) {
    KX_TRACE_ERROR(
        "CCryptString::CryptEncryptWithSessionKey: szSource == NULL || _tcslen_safe(szSource) == 0!");
    return E_INVALIDARG;
  }

  CCryptProvider provider;
  if (kx::oauth::OpenContainerForEncryption(*algorithm, pszContainer, dwFlags, provider) != 0) return E_FAIL;

  CCryptKey sessionKey;
  const ALG_ID idAlg = algorithm->m_idSessionKey;
  if (!::CryptGenKey(provider.Get(), idAlg, algorithm->m_dwGenFlags, sessionKey.Put())) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR("CryptGenKey with idAlg: error", KX_VAR(dwError), KX_VAR(idAlg));
    return E_FAIL;
  }
  KX_TRACE_DETAIL("CryptGenKey with idAlg: success",
                  KX_NAMED("hSessionKey", static_cast<unsigned __int64>(sessionKey.Get())), KX_VAR(idAlg));

  CCryptKey exchangeKey;
  std::vector<BYTE> blob;
  std::vector<BYTE> cipher;
  if (!GetExchangeKey(provider.Get(), exchangeKey) ||
      !ExportSessionKey(sessionKey.Get(), exchangeKey.Get(), blob) ||
      !EncryptText(sessionKey.Get(), szSource, nUnits, cipher)) {
    return E_FAIL;
  }

  std::vector<BYTE> packed;
  packed.reserve(algorithm->m_cbHeader + blob.size() + cipher.size());
  kx::oauth::AppendPackedNumber(packed, static_cast<uint32_t>(blob.size()));
  if (algorithm->m_cbHeader == 8) {
    kx::oauth::AppendPackedNumber(packed, static_cast<uint32_t>(8 + blob.size() + cipher.size()));
  }
  packed.insert(packed.end(), blob.begin(), blob.end());
  packed.insert(packed.end(), cipher.begin(), cipher.end());
  const std::string encoded = CEncodeApi::Base64EncodeBytes(packed.data(), static_cast<int>(packed.size()));
  if (encoded.empty()) return E_FAIL;
  strOut = CStringEx(encoded.c_str());
  return S_OK;
}
