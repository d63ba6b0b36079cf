#include "foundation/crypto/blob_layout.h"

#include <wincrypt.h>

#include <cstdint>
#include <cstring>

namespace kx::crypto {
namespace {

constexpr uint32_t kBlobVersion = 1;
constexpr size_t kGuidSize = 16;

// The algorithms that the service writes, with the key or hash length in bits that it stores
// beside each, and a cipher's block size in bytes. An implementation of the service may fail to
// refuse others.
struct CAlgorithm {
  uint32_t id;
  uint32_t bits;
  uint32_t blockBytes = 0;
};
constexpr uint32_t kDesBlockBytes = 8;
constexpr uint32_t kAesBlockBytes = 16;
constexpr CAlgorithm kCiphers[] = {{CALG_3DES, 168, kDesBlockBytes},
                                   {CALG_AES_128, 128, kAesBlockBytes},
                                   {CALG_AES_192, 192, kAesBlockBytes},
                                   {CALG_AES_256, 256, kAesBlockBytes}};
constexpr CAlgorithm kHashes[] = {
    {CALG_SHA1, 160}, {CALG_SHA_256, 256}, {CALG_SHA_384, 384}, {CALG_SHA_512, 512}};

template <size_t N>
const CAlgorithm* Known(const CAlgorithm (&table)[N], uint32_t id, uint32_t bits) noexcept {
  for (const CAlgorithm& algorithm : table) {
    if (algorithm.id == id && algorithm.bits == bits) return &algorithm;
  }
  return nullptr;
}

// Reads the blob's fields from the front; every read fails once one did not fit.
class CBlobReader {
 public:
  CBlobReader(const BYTE* data, size_t size) noexcept : m_data(data), m_left(size) {}

  bool Number(uint32_t* value = nullptr) noexcept {
    uint32_t read = 0;
    if (!Take(sizeof(read), &read)) return false;
    if (value) *value = read;
    return true;
  }
  bool Skip(size_t count) noexcept { return Take(count, nullptr); }
  // A 32-bit length and that many bytes.
  bool Counted(uint32_t* length = nullptr) noexcept {
    uint32_t read = 0;
    if (!Number(&read) || !Skip(read)) return false;
    if (length) *length = read;
    return true;
  }

 private:
  bool Take(size_t count, void* out) noexcept {
    if (!m_data || count > m_left) {
      m_data = nullptr;
      return false;
    }
    if (out) std::memcpy(out, m_data, count);
    m_data += count;
    m_left -= count;
    return true;
  }

  const BYTE* m_data;
  size_t m_left;
};

}  // namespace

bool HasServiceBlobLayout(const BYTE* data, size_t size) noexcept {
  CBlobReader blob(data, size);
  uint32_t version = 0;
  uint32_t masterKeyVersion = 0;
  if (!blob.Number(&version) || version != kBlobVersion || !blob.Skip(kGuidSize) ||
      !blob.Number(&masterKeyVersion) || masterKeyVersion != kBlobVersion || !blob.Skip(kGuidSize) ||
      !blob.Number() /* flags */ || !blob.Counted() /* description */) {
    return false;
  }
  uint32_t cipherId = 0;
  uint32_t cipherBits = 0;
  if (!blob.Number(&cipherId) || !blob.Number(&cipherBits)) return false;
  const CAlgorithm* cipher = Known(kCiphers, cipherId, cipherBits);
  uint32_t hashId = 0;
  uint32_t hashBits = 0;
  uint32_t cipherBytes = 0;
  uint32_t signatureBytes = 0;
  // The service pads its cipher text to whole blocks, at least one, and always signs the blob; an
  // implementation of it may read before an empty cipher text for its padding.
  return cipher && blob.Counted() /* salt */ && blob.Counted() /* HMAC key */ && blob.Number(&hashId) &&
         blob.Number(&hashBits) && Known(kHashes, hashId, hashBits) && blob.Counted() /* HMAC */ &&
         blob.Counted(&cipherBytes) && cipherBytes > 0 && cipherBytes % cipher->blockBytes == 0 &&
         blob.Counted(&signatureBytes) && signatureBytes > 0;
}

}  // namespace kx::crypto
