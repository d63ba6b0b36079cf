#include "network/oauth/crypt_provider.h"

#include <iterator>

#include "foundation/trace/trace.h"
#include "network/oauth/crypt_string.h"

namespace kx::oauth {

namespace {

// RC4 keys are asked for with their length, 128 bits, in the upper half of the flags.
constexpr DWORD kRc4KeyBits = 128;

constexpr CryptAlgorithm kAlgorithms[] = {
    {MS_ENHANCED_PROV_W, PROV_RSA_FULL, CALG_RC4, (kRc4KeyBits << 16) | CRYPT_EXPORTABLE, 4},
    {MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CALG_AES_128, CRYPT_EXPORTABLE, 8},
};
static_assert(CCryptString::kAlgorithmRc4 == 0 && CCryptString::kAlgorithmAes == 1,
              "the algorithm numbers index the table");

bool Acquire(const CryptAlgorithm& algorithm, const wchar_t* pszContainer, DWORD dwFlags,
             CCryptProvider& provider) {
  return ::CryptAcquireContextW(provider.Put(), pszContainer, algorithm.m_pszProvider,
                                algorithm.m_dwProviderType, dwFlags) != FALSE;
}

// 0 when created; NTE_EXISTS when somebody has it already.
DWORD Create(const CryptAlgorithm& algorithm, const wchar_t* pszContainer, DWORD dwFlags,
             CCryptProvider& provider) {
  if (!Acquire(algorithm, pszContainer, dwFlags | CRYPT_NEWKEYSET, provider)) {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_ERROR("CryptAcquireContext with CRYPT_NEWKEYSET: error", KX_VAR(dwError));
    return dwError;
  }
  KX_TRACE_DETAIL("CryptAcquireContext with CRYPT_NEWKEYSET: success");
  return 0;
}

DWORD Recreate(const CryptAlgorithm& algorithm, const wchar_t* pszContainer, DWORD dwFlags,
               CCryptProvider& provider) {
  // Whatever was protected under the damaged container's key pair is lost with it.
  HCRYPTPROV hCryptProv = 0;
  if (::CryptAcquireContextW(&hCryptProv, pszContainer, algorithm.m_pszProvider, algorithm.m_dwProviderType,
                             dwFlags | CRYPT_DELETEKEYSET)) {
    KX_TRACE_DETAIL("CryptAcquireContext with CRYPT_DELETEKEYSET: success",
                    KX_NAMED("hCryptProv", static_cast<unsigned __int64>(hCryptProv)));
  } else {
    const DWORD dwError = ::GetLastError();
    KX_TRACE_WARNING("CryptAcquireContext with CRYPT_DELETEKEYSET: error", KX_VAR(dwError));
  }
  return Create(algorithm, pszContainer, dwFlags, provider);
}

}  // namespace

const CryptAlgorithm* FindCryptAlgorithm(int nAlgorithm) {
  if (nAlgorithm < 0 || nAlgorithm >= static_cast<int>(std::size(kAlgorithms))) return nullptr;
  return &kAlgorithms[nAlgorithm];
}

DWORD OpenContainerForEncryption(const CryptAlgorithm& algorithm, const wchar_t* pszContainer, DWORD dwFlags,
                                 CCryptProvider& provider) {
  if (Acquire(algorithm, pszContainer, dwFlags, provider)) return 0;
  DWORD dwError = ::GetLastError();
  KX_TRACE_ERROR("CryptAcquireContext with 0: ", KX_VAR(dwError));

  const bool bDefault = pszContainer == nullptr || *pszContainer == L'\0';
  switch (dwError) {
    case static_cast<DWORD>(NTE_TEMPORARY_PROFILE):
      KX_TRACE_ERROR("CryptAcquireContext: dwError == NTE_TEMPORARY_PROFILE(0x80090024)!");
      return dwError;
    case static_cast<DWORD>(NTE_BAD_KEYSET):
      // Missing, as far as the provider can tell. A container that exists all the same and still
      // does not open, once the creator (maybe another process) is done, is damaged.
      dwError = Create(algorithm, pszContainer, dwFlags, provider);
      if (dwError != static_cast<DWORD>(NTE_EXISTS)) return dwError;
      if (Acquire(algorithm, pszContainer, dwFlags, provider)) return 0;
      dwError = ::GetLastError();
      KX_TRACE_ERROR("CryptAcquireContext with 0: ", KX_VAR(dwError));
      if (dwError != static_cast<DWORD>(NTE_BAD_KEYSET) || bDefault) return dwError;
      return Recreate(algorithm, pszContainer, dwFlags, provider);
    case static_cast<DWORD>(NTE_KEYSET_ENTRY_BAD):
      if (bDefault) return dwError;
      return Recreate(algorithm, pszContainer, dwFlags, provider);
    default:
      // A passing failure (busy, no access, provider trouble) must not cost the stored key pair.
      return dwError;
  }
}

}  // namespace kx::oauth
