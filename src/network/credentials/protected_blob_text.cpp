#include "network/credentials/protected_blob_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/crypto/encrypt_func.h"

namespace kx::network {

namespace {

// The fixed start of every blob. The provider id differs between implementations of the service,
// so only the layout is checked.
constexpr size_t kVersionOffset = 0;
constexpr size_t kMasterKeyVersionOffset = 20;   // after the version and the 16-byte provider id
constexpr size_t kDescriptionLengthOffset = 44;  // after the master-key id and the flags
constexpr size_t kDescriptionOffset = 48;
constexpr DWORD kBlobVersion = 1;

bool IsBase64Char(wchar_t ch) {
  return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
         ch == L'+' || ch == L'/' || ch == L'=';
}

DWORD DwordAt(const std::vector<BYTE>& bytes, size_t offset) {
  DWORD value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof(value));
  return value;
}

bool HasBlobLayout(const std::vector<BYTE>& bytes) {
  if (bytes.size() < kDescriptionOffset) return false;
  if (DwordAt(bytes, kVersionOffset) != kBlobVersion ||
      DwordAt(bytes, kMasterKeyVersionOffset) != kBlobVersion) {
    return false;
  }
  const size_t descriptionBytes = DwordAt(bytes, kDescriptionLengthOffset);
  if (descriptionBytes < sizeof(wchar_t) || descriptionBytes % sizeof(wchar_t) != 0 ||
      descriptionBytes > bytes.size() - kDescriptionOffset) {
    return false;
  }
  const size_t terminator = kDescriptionOffset + descriptionBytes - sizeof(wchar_t);
  return bytes[terminator] == 0 && bytes[terminator + 1] == 0;
}

}  // namespace

bool IsProtectedBlobText(const CStringEx& strText) {
  const std::wstring_view text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
  if (text.size() < EncryptFunc::base64EncodedLength(kDescriptionOffset)) return false;
  if (!std::all_of(text.begin(), text.end(), IsBase64Char)) return false;
  const std::string ascii(text.begin(), text.end());
  const UINT nLength = static_cast<UINT>(ascii.size());
  const UINT nBytes = EncryptFunc::base64Decode(nullptr, 0, ascii.c_str(), nLength);
  std::vector<BYTE> bytes(static_cast<size_t>(nBytes) + 1);
  bytes.resize(EncryptFunc::base64Decode(bytes.data(), bytes.size(), ascii.c_str(), nLength));
  return HasBlobLayout(bytes);
}

}  // namespace kx::network
