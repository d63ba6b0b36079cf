// Base64 into and out of owned buffers, for the callers in this folder. Allocation failures raise
// std::bad_alloc.
#pragma once

#include <string>
#include <vector>

#include "foundation/crypto/encrypt_func.h"

namespace kx::crypto {

inline std::string EncodeBase64(const BYTE* data, size_t length) {
  std::string text(EncryptFunc::base64EncodedLength(length) + 1, '\0');
  text.resize(EncryptFunc::base64Encode(text.data(), text.size(), data, static_cast<UINT>(length)));
  return text;
}

// The decoded bytes followed by the zero byte that the decoder writes. A length of 0 measures the
// NUL-terminated text.
inline std::vector<BYTE> DecodeBase64(const char* text, UINT length) {
  std::vector<BYTE> bytes(size_t{EncryptFunc::base64Decode(nullptr, 0, text, length)} + 1, 0);
  bytes.resize(size_t{EncryptFunc::base64Decode(bytes.data(), bytes.size(), text, length)} + 1);
  return bytes;
}

}  // namespace kx::crypto
