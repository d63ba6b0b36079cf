// The hash that Chromium's --ignore-certificate-errors-spki-list takes: base64 of the SHA-256 of
// a key's SubjectPublicKeyInfo, here derived from the private key in PEM form (PKCS#8, PKCS#1 RSA
// or SEC1 EC).
#pragma once

#include <string>

namespace kx::devtools {

// Empty when the text holds no key of those forms.
std::string SpkiHashOfPrivateKeyPem(const std::string& pem);

// The hash of the test key named by env KX_TEST_KEY: a PEM file (Windows or Unix path) or the
// PEM text itself. Empty when the variable is unset or holds no key.
std::string TestKeySpkiHash();

}  // namespace kx::devtools
