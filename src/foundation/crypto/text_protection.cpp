#include <new>

#include "foundation/crypto/encrypt_func.h"
#include "foundation/crypto/secure_wipe.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"

namespace {

constexpr char kEncryptName[] = "EncryptFunc::encrypt";
constexpr char kDecryptName[] = "EncryptFunc::decrypt";

template <class Buffer>
bool TryResize(Buffer& buffer, size_t size) noexcept {
  try {
    buffer.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool EncryptFunc::encrypt(const wchar_t* plain, CStringEx& out) {
  KX_SCOPE(kEncryptName);
  if (!plain) return false;
  try {
    std::string input = WideToUtf8(plain);
    kx::crypto::CWipeOnExit wipeInput(input);
    if (input.empty()) {
      KX_TRACE_ERROR("input is empty", KX_NAMED(nullptr, kEncryptName));
      return false;
    }
    std::vector<BYTE> protectedBytes;
    if (!encrypt(generateSalt(), input, protectedBytes)) {
      KX_TRACE_ERROR("encrypt failed", KX_NAMED(nullptr, kEncryptName));
      return false;
    }
    if (protectedBytes.empty()) {
      KX_TRACE_ERROR("size == 0", KX_NAMED(nullptr, kEncryptName));
      return false;
    }
    std::string base64;
    if (!TryResize(base64, base64EncodedLength(protectedBytes.size()) + 1)) {
      KX_TRACE_ERROR("lpByteBase64 is nullptr", KX_NAMED(nullptr, kEncryptName));
      return false;
    }
    UINT written = base64Encode(base64.data(), base64.size(), protectedBytes.data(),
                                static_cast<UINT>(protectedBytes.size()));
    base64.resize(written);
    out = base64.c_str();
    KX_TRACE_DETAIL("encrypt success", KX_NAMED("strDest.GetLength()", out.GetLength()),
                    KX_NAMED("input.length()", input.length()));
    return true;
  } catch (const std::bad_alloc&) {
    KX_TRACE_ERROR("out of memory", KX_NAMED(nullptr, kEncryptName));
    return false;
  }
}

bool EncryptFunc::decrypt(const wchar_t* base64, CStringEx& out) {
  KX_SCOPE(kDecryptName);
  if (!base64) return false;
  try {
    std::string input = WideToUtf8(base64);
    if (input.empty()) {
      KX_TRACE_ERROR("input is empty", KX_NAMED(nullptr, kDecryptName));
      return false;
    }
    std::string salt = generateSalt();
    const size_t size = input.size();
    const UINT expected = base64Decode(nullptr, 0, input.c_str(), static_cast<UINT>(size));
    std::vector<BYTE> protectedBytes;
    if (!TryResize(protectedBytes, size_t{expected} + 1)) {
      KX_TRACE_ERROR("lpByte is nullptr", KX_NAMED(nullptr, kDecryptName));
      return false;
    }
    const UINT len =
        base64Decode(protectedBytes.data(), protectedBytes.size(), input.c_str(), static_cast<UINT>(size));
    if (len < 1) {
      KX_TRACE_ERROR("len == 0", KX_NAMED(nullptr, kDecryptName));
      return false;
    }
    protectedBytes.resize(len);

    std::string plain;
    kx::crypto::CWipeOnExit wipePlain(plain);
    if (!decrypt(salt, protectedBytes, plain)) {
      KX_TRACE_ERROR("decrypt failed", KX_NAMED("len", len), KX_NAMED("size", size),
                     KX_NAMED(nullptr, kDecryptName));
      return false;
    }
    std::wstring text = Utf8ToWide(plain.c_str());
    out = text.c_str();
    if (!text.empty()) ::SecureZeroMemory(text.data(), text.size() * sizeof(wchar_t));
    KX_TRACE_DETAIL("decrypt success", KX_NAMED("strDest.GetLength()", out.GetLength()),
                    KX_NAMED("size", size));
    return true;
  } catch (const std::bad_alloc&) {
    KX_TRACE_ERROR("out of memory", KX_NAMED(nullptr, kDecryptName));
    return false;
  }
}
