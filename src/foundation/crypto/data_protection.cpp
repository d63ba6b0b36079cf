#include <windows.h>
// The data-protection declarations need the base types first.
#include <wincrypt.h>

#include <cwchar>
#include <new>

#include "foundation/crypto/blob_layout.h"
#include "foundation/crypto/encrypt_func.h"
#include "foundation/crypto/protection_values.h"
#include "foundation/crypto/service_blob.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"
#include "platform/unique_resource.h"

namespace {

using kx::crypto::CRevealedText;
using kx::crypto::CServiceBlob;
using kx::crypto::kScrambledDescription;

constexpr char kProtectFailed[] = "CryptProtectData failed";

// The data description as the service takes it, rebuilt for one call and wiped afterwards.
class CDescription {
 public:
  CDescription() noexcept {
    CRevealedText plain(kScrambledDescription);
    if (Utf8ToWideRaw(plain.c_str(), -1, m_text, kUnits) <= 0) m_text[0] = L'\0';
    m_text[kUnits - 1] = L'\0';
  }
  CDescription(const CDescription&) = delete;
  CDescription& operator=(const CDescription&) = delete;
  ~CDescription() { ::SecureZeroMemory(m_text, sizeof(m_text)); }
  const wchar_t* Get() const noexcept { return m_text; }

 private:
  // UTF-8 never takes fewer bytes than UTF-16 takes units.
  static constexpr int kUnits = static_cast<int>(kScrambledDescription.m_bytes.size()) + 1;
  wchar_t m_text[kUnits] = {};
};

// The caller's entropy text with every byte XORed with the mask, wiped afterwards.
class CMaskedEntropy {
 public:
  explicit CMaskedEntropy(const std::string& entropy) : m_bytes(entropy.begin(), entropy.end()) {
    for (BYTE& b : m_bytes) b ^= kx::crypto::kEntropyMask;
    m_blob = {static_cast<DWORD>(m_bytes.size()), m_bytes.empty() ? nullptr : m_bytes.data()};
  }
  CMaskedEntropy(const CMaskedEntropy&) = delete;
  CMaskedEntropy& operator=(const CMaskedEntropy&) = delete;
  ~CMaskedEntropy() { ::SecureZeroMemory(m_bytes.data(), m_bytes.size()); }
  DATA_BLOB* Blob() noexcept { return &m_blob; }

 private:
  std::vector<BYTE> m_bytes;
  DATA_BLOB m_blob{};
};

bool FitsService(size_t size) noexcept { return size <= MAXDWORD; }

}  // namespace

bool EncryptFunc::encrypt(const std::string& entropy, const std::string& plain, std::vector<BYTE>& out) {
  KX_SCOPE("EncryptFunc::encrypt");
  if (plain.empty() || !FitsService(plain.size()) || !FitsService(entropy.size())) return false;
  try {
    CDescription description;
    CMaskedEntropy maskedEntropy(entropy);
    DATA_BLOB input{static_cast<DWORD>(plain.size()),
                    reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    CServiceBlob result;
    BOOL ok = ::CryptProtectData(&input, description.Get(), maskedEntropy.Blob(), nullptr, nullptr,
                                 CRYPTPROTECT_UI_FORBIDDEN, result.Put());
    DWORD error = ::GetLastError();
    if (!ok || result.Size() == 0) {
      KX_TRACE_ERROR(kProtectFailed, KX_NAMED("dwLastError", error),
                     KX_NAMED(nullptr, "EncryptFunc::encrypt"));
      return false;
    }
    out.assign(result.Data(), result.Data() + result.Size());
    return true;
  } catch (const std::bad_alloc&) {
    KX_TRACE_ERROR("out of memory", KX_NAMED(nullptr, "EncryptFunc::encrypt"));
    return false;
  }
}

bool EncryptFunc::decrypt(const std::string& entropy, const std::vector<BYTE>& protectedBytes,
                          std::string& out) {
  // Unlike encrypt, this form has no scope lines of its own: the text form's scope covers it.
  if (protectedBytes.empty() || !FitsService(protectedBytes.size()) || !FitsService(entropy.size())) {
    return false;
  }
  // Some implementations of the service read past a blob whose lengths lie; such bytes fail here
  // as the service fails them where it checks.
  if (!kx::crypto::HasServiceBlobLayout(protectedBytes.data(), protectedBytes.size())) {
    KX_TRACE_ERROR(kProtectFailed, KX_NAMED("dwLastError", static_cast<DWORD>(ERROR_INVALID_DATA)),
                   KX_NAMED(nullptr, "EncryptFunc::decrypt"));
    return false;
  }
  try {
    CDescription description;
    CMaskedEntropy maskedEntropy(entropy);
    DATA_BLOB input{static_cast<DWORD>(protectedBytes.size()), const_cast<BYTE*>(protectedBytes.data())};
    CServiceBlob result;
    LPWSTR returnedDescription = nullptr;
    BOOL ok = ::CryptUnprotectData(&input, &returnedDescription, maskedEntropy.Blob(), nullptr, nullptr,
                                   CRYPTPROTECT_UI_FORBIDDEN, result.Put());
    DWORD error = ::GetLastError();
    kx::platform::CLocalMem descriptionOwner(returnedDescription);
    // The service checks the entropy; the description is ours to check.
    if (!ok || result.Size() == 0 || !returnedDescription ||
        std::wcscmp(returnedDescription, description.Get()) != 0) {
      KX_TRACE_ERROR(kProtectFailed, KX_NAMED("dwLastError", error),
                     KX_NAMED(nullptr, "EncryptFunc::decrypt"));
      return false;
    }
    out.assign(reinterpret_cast<const char*>(result.Data()), result.Size());
    return true;
  } catch (const std::bad_alloc&) {
    KX_TRACE_ERROR("out of memory", KX_NAMED(nullptr, "EncryptFunc::decrypt"));
    return false;
  }
}
