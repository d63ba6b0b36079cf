#include "spki_hash.h"

#include <windows.h>

#include <wincrypt.h>

#include <optional>
#include <string_view>

#include "platform/unique_resource.h"
#include "utf8.h"
#include "wine_paths.h"

namespace kx::devtools {
namespace {

constexpr unsigned char kTagInteger = 0x02;
constexpr unsigned char kTagBitString = 0x03;
constexpr unsigned char kTagOctetString = 0x04;
constexpr unsigned char kTagOid = 0x06;
constexpr unsigned char kTagSequence = 0x30;
constexpr unsigned char kTagContext0 = 0xA0;
constexpr unsigned char kTagContext1 = 0xA1;

// rsaEncryption (1.2.840.113549.1.1.1) with NULL parameters, and id-ecPublicKey (1.2.840.10045.2.1).
constexpr std::string_view kRsaAlgorithm{"\x30\x0D\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01\x05\x00", 15};
constexpr std::string_view kRsaOid{"\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x01\x01", 11};
constexpr std::string_view kEcOid{"\x06\x07\x2A\x86\x48\xCE\x3D\x02\x01", 9};

struct Tlv {
  unsigned char tag = 0;
  std::string_view content;
  std::string_view whole;
};

// Takes one DER element off the front of `in`.
bool Take(std::string_view& in, Tlv& out) {
  if (in.size() < 2) return false;
  size_t length = static_cast<unsigned char>(in[1]);
  size_t header = 2;
  if (length & 0x80) {
    size_t bytes = length & 0x7F;
    if (bytes == 0 || bytes > 4 || in.size() < 2 + bytes) return false;
    length = 0;
    for (size_t i = 0; i < bytes; ++i) length = (length << 8) | static_cast<unsigned char>(in[2 + i]);
    header += bytes;
  }
  if (in.size() - header < length) return false;
  out.tag = static_cast<unsigned char>(in[0]);
  out.content = in.substr(header, length);
  out.whole = in.substr(0, header + length);
  in.remove_prefix(header + length);
  return true;
}

bool TakeTag(std::string_view& in, unsigned char tag, Tlv& out) { return Take(in, out) && out.tag == tag; }

std::string Encode(unsigned char tag, std::string_view content) {
  std::string out(1, static_cast<char>(tag));
  size_t length = content.size();
  if (length < 0x80) {
    out += static_cast<char>(length);
  } else {
    std::string bytes;
    for (size_t l = length; l; l >>= 8) bytes.insert(bytes.begin(), static_cast<char>(l & 0xFF));
    out += static_cast<char>(0x80 | bytes.size());
    out += bytes;
  }
  out.append(content);
  return out;
}

std::string Spki(std::string_view algorithm, std::string_view publicKeyBitString) {
  return Encode(kTagSequence, std::string(algorithm) + std::string(publicKeyBitString));
}

// RSAPrivateKey -> SubjectPublicKeyInfo.
std::string FromRsaPrivateKey(std::string_view der) {
  Tlv key, version, modulus, exponent;
  if (!TakeTag(der, kTagSequence, key)) return {};
  std::string_view fields = key.content;
  if (!TakeTag(fields, kTagInteger, version) || !TakeTag(fields, kTagInteger, modulus) ||
      !TakeTag(fields, kTagInteger, exponent))
    return {};
  std::string publicKey = Encode(kTagSequence, std::string(modulus.whole) + std::string(exponent.whole));
  return Spki(kRsaAlgorithm, Encode(kTagBitString, std::string(1, '\0') + publicKey));
}

// ECPrivateKey -> SubjectPublicKeyInfo; `algorithm` is given for PKCS#8, else built from [0].
std::string FromEcPrivateKey(std::string_view der, std::optional<std::string_view> algorithm) {
  Tlv key, version, secret, item;
  if (!TakeTag(der, kTagSequence, key)) return {};
  std::string_view fields = key.content;
  if (!TakeTag(fields, kTagInteger, version) || !TakeTag(fields, kTagOctetString, secret)) return {};
  std::string builtAlgorithm;
  std::string_view publicKey;
  while (Take(fields, item)) {
    if (item.tag == kTagContext0)
      builtAlgorithm = Encode(kTagSequence, std::string(kEcOid) + std::string(item.content));
    if (item.tag == kTagContext1) publicKey = item.content;
  }
  Tlv bits;
  if (!TakeTag(publicKey, kTagBitString, bits)) return {};
  std::string_view chosen = algorithm ? *algorithm : std::string_view(builtAlgorithm);
  if (chosen.empty()) return {};
  return Spki(chosen, bits.whole);
}

// PrivateKeyInfo (PKCS#8) -> SubjectPublicKeyInfo.
std::string FromPkcs8(std::string_view der) {
  Tlv info, version, algorithm, key, oid;
  if (!TakeTag(der, kTagSequence, info)) return {};
  std::string_view fields = info.content;
  if (!TakeTag(fields, kTagInteger, version) || !TakeTag(fields, kTagSequence, algorithm) ||
      !TakeTag(fields, kTagOctetString, key))
    return {};
  std::string_view algorithmFields = algorithm.content;
  if (!TakeTag(algorithmFields, kTagOid, oid)) return {};
  if (oid.whole == kRsaOid) return FromRsaPrivateKey(key.content);
  if (oid.whole == kEcOid) return FromEcPrivateKey(key.content, algorithm.whole);
  return {};
}

struct CryptProviderTraits {
  using Type = HCRYPTPROV;
  static constexpr Type Invalid() noexcept { return 0; }
  static bool IsValid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptReleaseContext(h, 0); }
};

struct CryptHashTraits {
  using Type = HCRYPTHASH;
  static constexpr Type Invalid() noexcept { return 0; }
  static bool IsValid(Type h) noexcept { return h != 0; }
  static void Close(Type h) noexcept { ::CryptDestroyHash(h); }
};

std::string Sha256Base64(const std::string& data) {
  kx::platform::UniqueResource<CryptProviderTraits> provider;
  if (!::CryptAcquireContextW(provider.Put(), nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return {};
  std::string result;
  kx::platform::UniqueResource<CryptHashTraits> hash;
  BYTE digest[32];
  DWORD digestSize = sizeof(digest);
  if (::CryptCreateHash(provider.Get(), CALG_SHA_256, 0, 0, hash.Put()) &&
      ::CryptHashData(hash.Get(), reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()),
                      0) &&
      ::CryptGetHashParam(hash.Get(), HP_HASHVAL, digest, &digestSize, 0)) {
    char text[64];
    DWORD textSize = sizeof(text);
    if (::CryptBinaryToStringA(digest, digestSize, CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, text,
                               &textSize))
      result.assign(text, textSize);
  }
  return result;
}

// The DER bytes of the first PEM block and its label.
bool DecodePem(const std::string& pem, std::string& label, std::string& der) {
  constexpr std::string_view kBegin = "-----BEGIN ";
  constexpr std::string_view kDashes = "-----";
  size_t begin = pem.find(kBegin);
  if (begin == std::string::npos) return false;
  size_t labelEnd = pem.find(kDashes, begin + kBegin.size());
  if (labelEnd == std::string::npos) return false;
  label = pem.substr(begin + kBegin.size(), labelEnd - begin - kBegin.size());
  size_t body = labelEnd + kDashes.size();
  size_t end = pem.find("-----END " + label, body);
  if (end == std::string::npos) return false;
  std::string base64 = pem.substr(body, end - body);
  DWORD size = 0;
  if (!::CryptStringToBinaryA(base64.c_str(), static_cast<DWORD>(base64.size()), CRYPT_STRING_BASE64, nullptr,
                              &size, nullptr, nullptr))
    return false;
  der.resize(size);
  return ::CryptStringToBinaryA(base64.c_str(), static_cast<DWORD>(base64.size()), CRYPT_STRING_BASE64,
                                reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr) != FALSE;
}

}  // namespace

std::string SpkiHashOfPrivateKeyPem(const std::string& pem) {
  std::string label, der;
  if (!DecodePem(pem, label, der)) return {};
  std::string spki;
  if (label == "PRIVATE KEY") spki = FromPkcs8(der);
  if (label == "RSA PRIVATE KEY") spki = FromRsaPrivateKey(der);
  if (label == "EC PRIVATE KEY") spki = FromEcPrivateKey(der, std::nullopt);
  return spki.empty() ? std::string() : Sha256Base64(spki);
}

std::string TestKeySpkiHash() {
  wchar_t value[4096];
  DWORD length = ::GetEnvironmentVariableW(L"KX_TEST_KEY", value, ARRAYSIZE(value));
  if (length == 0 || length >= ARRAYSIZE(value)) return {};
  std::wstring setting(value, length);
  if (setting.starts_with(L"-----BEGIN")) return SpkiHashOfPrivateKeyPem(WideToUtf8(setting));
  std::wstring path = setting.starts_with(L"/") ? WindowsPathOf(WideToUtf8(setting)) : setting;
  std::optional<std::string> pem = ReadWholeFile(path);
  return pem ? SpkiHashOfPrivateKeyPem(*pem) : std::string();
}

}  // namespace kx::devtools
