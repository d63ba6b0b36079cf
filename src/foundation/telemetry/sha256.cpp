#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <cstdio>

#include "foundation/telemetry/telemetry_helper.h"
#include "platform/unique_resource.h"

namespace {

constexpr DWORD kSha256Bytes = 32;
// CryptHashData takes a DWORD length: longer data goes in pieces.
constexpr size_t kHashPiece = 0x40000000;

struct CryptProvTraits {
  using Type = HCRYPTPROV;
  static Type Invalid() noexcept { return 0; }
  static bool IsValid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptReleaseContext(h, 0); }
};

struct CryptHashTraits {
  using Type = HCRYPTHASH;
  static Type Invalid() noexcept { return 0; }
  static bool IsValid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptDestroyHash(h); }
};

template <class Char>
std::basic_string<Char> HexOf(const BYTE* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::basic_string<Char> text;
  text.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text.push_back(static_cast<Char>(kDigits[bytes[i] >> 4]));
    text.push_back(static_cast<Char>(kDigits[bytes[i] & 0x0F]));
  }
  return text;
}

}  // namespace

BOOL CKXTelemetryHelper::sha256(const BYTE* data, size_t length, BYTE* out, size_t outSize) {
  if (!data || !out || outSize < kSha256Bytes) return FALSE;
  kx::platform::UniqueResource<CryptProvTraits> provider;
  if (!::CryptAcquireContextW(provider.Put(), nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
    return FALSE;
  kx::platform::UniqueResource<CryptHashTraits> hash;
  if (!::CryptCreateHash(provider.Get(), CALG_SHA_256, 0, 0, hash.Put())) return FALSE;
  for (size_t offset = 0; offset < length; offset += kHashPiece) {
    const DWORD piece = static_cast<DWORD>(std::min(kHashPiece, length - offset));
    if (!::CryptHashData(hash.Get(), data + offset, piece, 0)) return FALSE;
  }
  DWORD size = kSha256Bytes;
  return ::CryptGetHashParam(hash.Get(), HP_HASHVAL, out, &size, 0) && size == kSha256Bytes;
}

std::wstring CKXTelemetryHelper::sha256Hex(const BYTE* data, size_t length) {
  BYTE digest[kSha256Bytes];
  if (!data || length == 0 || !sha256(data, length, digest, sizeof(digest))) return {};
  return HexOf<wchar_t>(digest, sizeof(digest));
}

bool CKXTelemetryHelper::sha256HexInPlace(std::string& text) {
  BYTE digest[kSha256Bytes];
  if (text.empty() ||
      !sha256(reinterpret_cast<const BYTE*>(text.data()), text.size(), digest, sizeof(digest))) {
    return false;
  }
  text = HexOf<char>(digest, sizeof(digest));
  return true;
}
