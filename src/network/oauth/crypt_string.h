// CCryptString: the older protected form of the stored OAuth credential. A fresh symmetric session
// key encrypts the text; the session key travels with the result, encrypted under the current
// user's key-exchange key pair, which a named key container of the system's cryptographic service
// provider keeps. The result is one Base64 text that can be stored as a registry string.
//
// Packed data before Base64 (32-bit little-endian numbers):
//   AES: key-blob length L, total length (8 + L + cipher length), the session key as a SIMPLEBLOB
//        of L bytes, the cipher text;
//   RC4: key-blob length L, the SIMPLEBLOB of L bytes, the cipher text.
// The plain text is the UTF-16 text with its terminating zero.
//
// Containers, tried in this order until one works: "Morvane_" + the process user's SID,
// "Morvane_" + the user name, "Morvane" with the caller's key-set flags, "Morvane" with none, and
// the provider's default container with none. Encrypting creates a container that is missing and
// re-creates one that the provider reports damaged (never the default one, never on any other
// error); decrypting never changes a container.
//
// Stateless: every operation may run on any thread at the same time. Nothing throws. Neither plain
// texts nor keys are traced, only lengths, container names and error codes.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

class CCryptString {
 public:
  CCryptString() = delete;

  // Algorithm numbers.
  static constexpr int kAlgorithmRc4 = 0;  // RC4, 128-bit, "Microsoft Enhanced Cryptographic Provider v1.0"
  static constexpr int kAlgorithmAes = 1;  // AES-128, "Microsoft Enhanced RSA and AES Cryptographic Provider"

  // out = the protected text (AES, key-set flags 0); empty when every container failed.
  static void Encrypt(const wchar_t* szSource, CStringEx& strOut);
  // out = the plain text, trying key-set flags 0 and then CRYPT_MACHINE_KEYSET, each with AES and
  // then RC4; empty when nothing decrypts.
  static void Decrypt(const wchar_t* szSource, CStringEx& strOut);

  // AES and then RC4 with the given key-set flags.
  static HRESULT DecryptWithKeySetFlags(const wchar_t* szSource, CStringEx& strOut, DWORD dwFlags);

  // One algorithm through the container tries; the result of the first try that succeeds, else of
  // the last one. out is written only on success.
  static HRESULT CryptEncryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, DWORD dwFlags,
                                            int nAlgorithm);
  static HRESULT CryptDecryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, DWORD dwFlags,
                                            int nAlgorithm);

  // One container (NULL: the provider's default container). E_INVALIDARG for a NULL or empty
  // text, E_FAIL for an unknown algorithm. When the user profile is temporary, encrypting fails
  // (no text is given out unprotected) and decrypting hands back the stored text as it is.
  static HRESULT CryptEncryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, int nAlgorithm,
                                            const wchar_t* pszContainer, DWORD dwFlags);
  static HRESULT CryptDecryptWithSessionKey(const wchar_t* szSource, CStringEx& strOut, int nAlgorithm,
                                            const wchar_t* pszContainer, DWORD dwFlags);
};
