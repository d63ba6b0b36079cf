// The older protected form: the system's data-protection service for the current user, with this
// module's own entropy and description, as standard Base64 text (storable as a registry string).
#include <windows.h>

#include <wincrypt.h>

#include <string>
#include <type_traits>
#include <vector>

#include "network/credentials/sibling_exports.h"
#include "platform/unique_resource.h"

namespace {

constexpr char kEntropy[] = "kxVEYUI older credential form";
constexpr wchar_t kDescription[] = L"kxVEYUI";

DATA_BLOB Blob(const void* data, size_t bytes) {
  return DATA_BLOB{static_cast<DWORD>(bytes), static_cast<BYTE*>(const_cast<void*>(data))};
}

std::wstring ToBase64(const BYTE* data, DWORD bytes) {
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD units = 0;
  if (!::CryptBinaryToStringW(data, bytes, flags, nullptr, &units)) return {};
  std::wstring text(units, L'\0');
  if (!::CryptBinaryToStringW(data, bytes, flags, text.data(), &units)) return {};
  text.resize(units);
  return text;
}

std::vector<BYTE> FromBase64(const wchar_t* text) {
  DWORD bytes = 0;
  if (!::CryptStringToBinaryW(text, 0, CRYPT_STRING_BASE64, nullptr, &bytes, nullptr, nullptr)) return {};
  std::vector<BYTE> data(bytes);
  if (!::CryptStringToBinaryW(text, 0, CRYPT_STRING_BASE64, data.data(), &bytes, nullptr, nullptr)) return {};
  data.resize(bytes);
  return data;
}

BSTR Protect(const wchar_t* plain) {
  const std::wstring text = plain;
  DATA_BLOB in = Blob(text.data(), text.size() * sizeof(wchar_t));
  DATA_BLOB entropy = Blob(kEntropy, sizeof(kEntropy) - 1);
  DATA_BLOB out{};
  if (!::CryptProtectData(&in, kDescription, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return nullptr;
  }
  const kx::platform::CLocalMem outOwner(out.pbData);
  const std::wstring base64 = ToBase64(out.pbData, out.cbData);
  return base64.empty() ? nullptr : ::SysAllocStringLen(base64.data(), static_cast<UINT>(base64.size()));
}

BSTR Unprotect(const wchar_t* protectedText) {
  std::vector<BYTE> data = FromBase64(protectedText);
  if (data.empty()) return nullptr;
  DATA_BLOB in = Blob(data.data(), data.size());
  DATA_BLOB entropy = Blob(kEntropy, sizeof(kEntropy) - 1);
  DATA_BLOB out{};
  LPWSTR description = nullptr;
  if (!::CryptUnprotectData(&in, &description, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    return nullptr;
  }
  const kx::platform::CLocalMem descriptionOwner(description);
  const kx::platform::CLocalMem outOwner(out.pbData);
  const bool ours = description && std::wstring(description) == kDescription;
  BSTR plain = ours ? ::SysAllocStringLen(reinterpret_cast<const wchar_t*>(out.pbData),
                                          static_cast<UINT>(out.cbData / sizeof(wchar_t)))
                    : nullptr;
  ::SecureZeroMemory(out.pbData, out.cbData);
  return plain;
}

}  // namespace

extern "C" HRESULT EncryptString(const wchar_t* lpszPlain, BSTR* pbstrOut) {
  if (!pbstrOut) return E_POINTER;
  *pbstrOut = lpszPlain && *lpszPlain ? Protect(lpszPlain) : nullptr;
  return *pbstrOut ? S_OK : E_FAIL;
}

extern "C" HRESULT DecryptString(const wchar_t* lpszProtected, BSTR* pbstrOut) {
  if (!pbstrOut) return E_POINTER;
  *pbstrOut = lpszProtected && *lpszProtected ? Unprotect(lpszProtected) : nullptr;
  return *pbstrOut ? S_OK : E_FAIL;
}

// The declarations agree with what the module calls.
static_assert(std::is_same_v<decltype(&EncryptString), kx::network::SiblingCipherFn>);
static_assert(std::is_same_v<decltype(&DecryptString), kx::network::SiblingCipherFn>);
