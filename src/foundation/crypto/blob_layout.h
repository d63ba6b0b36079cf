// The layout of the data-protection service's output, checked before protected bytes that came
// from outside (a file, a registry value, a shared block) reach the service: some implementations
// of the service read past a blob whose length fields lie, or before an empty cipher text. Reentrant; any
// thread.
#pragma once

#include <windows.h>

#include <cstddef>

namespace kx::crypto {

// True when the bytes hold a blob's fields in order, every length within the bytes: version 1,
// the provider id, master-key version 1, the master-key id, the flags, the description, the cipher
// algorithm and key length (3DES or AES), the salt, the HMAC key, the hash algorithm and length
// (SHA-1 or SHA-2), the HMAC, the cipher text (whole cipher blocks, at least one) and the
// signature (not empty).
bool HasServiceBlobLayout(const BYTE* data, size_t size) noexcept;

}  // namespace kx::crypto
