// EncryptFunc: protection of secrets for the current Windows user, so that only the same user can
// read them back. It wraps the system data-protection service with a per-user entropy (a salt made
// from the user's SID), a fixed data description that is checked again on unprotecting, and a
// Base64 text form for registry strings.
//
// Stateless: every operation may run on any thread at the same time. Nothing throws; a failure is
// a false result with at most one error trace naming the operation. Neither plain texts, nor the
// salt, nor the entropy are ever traced, only lengths and error codes. Out arguments are written
// only on success.
//
// The description, salt prefix, separator and entropy mask are deployment settings
// (kxsso/settings.h); data protected under other values cannot be unprotected.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/text/string_ex.h"

class EncryptFunc {
 public:
  EncryptFunc() = delete;

  // Text form: out = Base64 of the protected UTF-8 bytes of plain, with the salt as entropy. False
  // for NULL (no trace) and for an empty text ("input is empty").
  static bool encrypt(const wchar_t* plain, CStringEx& out);
  // The reverse of the text form. False for NULL, for text that is not the text form, for data of
  // another user, entropy or description.
  static bool decrypt(const wchar_t* base64, CStringEx& out);

  // Byte form with the caller's entropy text (may be empty). False for empty plain bytes.
  static bool encrypt(const std::string& entropy, const std::string& plain, std::vector<BYTE>& out);
  // The reverse; false for empty protected bytes and for data that does not unprotect to a
  // non-empty result with this module's description.
  static bool decrypt(const std::string& entropy, const std::vector<BYTE>& protectedBytes, std::string& out);

  // The per-user salt in UTF-8: prefix, separator and the process user's SID text (else the
  // thread's user name; with neither identity only the prefix).
  static std::string generateSalt();

  // Standard Base64 (RFC 4648) without line breaks. A length of 0 means: data is NUL-terminated
  // text, measure it. Writes the characters and a NUL into out and returns the number of
  // characters; when outCapacity cannot hold them and the NUL, writes nothing and returns 0. NULL
  // data gives 0.
  static UINT base64Encode(char* out, size_t outCapacity, const BYTE* data, UINT length);
  // The number of characters that base64Encode writes for that many bytes, without the NUL.
  static constexpr size_t base64EncodedLength(size_t bytes) noexcept { return (bytes + 2) / 3 * 4; }

  // Decodes Base64 text (length 0: measure the NUL-terminated text). With a NULL out, returns the
  // number of bytes the text decodes to. Otherwise writes those bytes and one zero byte after them
  // and returns their number; when outCapacity cannot hold both, writes nothing and returns 0.
  // The final group may lack its padding; characters outside the alphabet count as 'A'.
  static UINT base64Decode(BYTE* out, size_t outCapacity, const char* text, UINT length);
};
