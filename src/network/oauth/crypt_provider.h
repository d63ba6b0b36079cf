// Internal to the session-key cipher: the two algorithms, owners of provider and key handles, and
// the opening of a key container. Any thread.
#pragma once

#include <windows.h>

#include <wincrypt.h>

#include <cstdint>
#include <vector>

#include "platform/unique_resource.h"

namespace kx::oauth {

struct CryptProviderTraits {
  using Type = HCRYPTPROV;
  static Type Invalid() noexcept { return 0; }
  static bool IsValid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptReleaseContext(h, 0); }
};

struct CryptKeyTraits {
  using Type = HCRYPTKEY;
  static Type Invalid() noexcept { return 0; }
  static bool IsValid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptDestroyKey(h); }
};

using CCryptProvider = kx::platform::UniqueResource<CryptProviderTraits>;
using CCryptKey = kx::platform::UniqueResource<CryptKeyTraits>;

struct CryptAlgorithm {
  const wchar_t* m_pszProvider;
  DWORD m_dwProviderType;
  ALG_ID m_idSessionKey;
  DWORD m_dwGenFlags;
  // Bytes before the key blob: the blob length, and for AES the total length as well.
  size_t m_cbHeader;
};

// The algorithm of the number (CCryptString::kAlgorithmRc4 or kAlgorithmAes); NULL for any other.
const CryptAlgorithm* FindCryptAlgorithm(int nAlgorithm);

// Opens the container for encrypting: a missing one is created, one that the provider reports
// damaged is deleted and created anew (not the default container, pszContainer NULL). Any other
// failure leaves the container alone. Returns the provider's error, or 0 with provider set.
DWORD OpenContainerForEncryption(const CryptAlgorithm& algorithm, const wchar_t* pszContainer, DWORD dwFlags,
                                 CCryptProvider& provider);

// 32-bit little-endian numbers of the packed form.
inline uint32_t ReadPackedNumber(const BYTE* p) noexcept {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void AppendPackedNumber(std::vector<BYTE>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(value >> shift));
}

}  // namespace kx::oauth
