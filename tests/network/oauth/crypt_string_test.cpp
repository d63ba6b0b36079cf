// Against the real cryptographic service providers and key containers of the test prefix. The
// tests that create, damage or delete containers use containers of their own names; the
// provider's default container is never touched.
#include "network/oauth/crypt_string.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <wincrypt.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/oauth/crypt_provider.h"
#include "platform/unique_resource.h"

namespace {

constexpr wchar_t kTestContainer[] = L"kxTest_CryptString";
constexpr wchar_t kFreshContainer[] = L"kxTest_CryptString_Fresh";
constexpr wchar_t kSentinel[] = L"left as it was";

std::vector<BYTE> Unpack(const std::wstring& text) {
  DWORD bytes = 0;
  if (!::CryptStringToBinaryW(text.c_str(), 0, CRYPT_STRING_BASE64, nullptr, &bytes, nullptr, nullptr))
    return {};
  std::vector<BYTE> data(bytes);
  ::CryptStringToBinaryW(text.c_str(), 0, CRYPT_STRING_BASE64, data.data(), &bytes, nullptr, nullptr);
  data.resize(bytes);
  return data;
}

std::wstring Pack(const std::vector<BYTE>& data) {
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD units = 0;
  ::CryptBinaryToStringW(data.data(), static_cast<DWORD>(data.size()), flags, nullptr, &units);
  std::wstring text(units, L'\0');
  ::CryptBinaryToStringW(data.data(), static_cast<DWORD>(data.size()), flags, text.data(), &units);
  text.resize(units);
  return text;
}

uint32_t NumberAt(const std::vector<BYTE>& data, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, data.data() + offset, sizeof(value));
  return value;
}

void PutNumber(std::vector<BYTE>& data, size_t offset, uint32_t value) {
  std::memcpy(data.data() + offset, &value, sizeof(value));
}

std::vector<BYTE> Number(uint32_t value) {
  std::vector<BYTE> bytes(4);
  PutNumber(bytes, 0, value);
  return bytes;
}

bool ContainerOpens(const wchar_t* name) {
  kx::oauth::CCryptProvider prov;
  return ::CryptAcquireContextW(prov.Put(), name, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, 0) != FALSE;
}

void DeleteContainer(const wchar_t* name) {
  HCRYPTPROV prov = 0;
  ::CryptAcquireContextW(&prov, name, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, CRYPT_DELETEKEYSET);
}

std::wstring EncryptIn(const wchar_t* container, const std::wstring& plain,
                       int algorithm = CCryptString::kAlgorithmAes) {
  CStringEx out;
  EXPECT_EQ(CCryptString::CryptEncryptWithSessionKey(plain.c_str(), out, algorithm, container, 0), S_OK);
  return out.GetString();
}

// The AES form of arbitrary plain bytes, made with the system's calls under the container's
// exchange key, for texts that the module itself would never write.
std::wstring AesFormOfBytes(const wchar_t* container, const std::vector<BYTE>& plain) {
  kx::oauth::CCryptProvider prov;
  kx::oauth::CCryptKey exchange;
  kx::oauth::CCryptKey session;
  std::vector<BYTE> packed;
  if (::CryptAcquireContextW(prov.Put(), container, MS_ENH_RSA_AES_PROV_W, PROV_RSA_AES, 0) &&
      ::CryptGetUserKey(prov.Get(), AT_KEYEXCHANGE, exchange.Put()) &&
      ::CryptGenKey(prov.Get(), CALG_AES_128, CRYPT_EXPORTABLE, session.Put())) {
    DWORD blobBytes = 0;
    ::CryptExportKey(session.Get(), exchange.Get(), SIMPLEBLOB, 0, nullptr, &blobBytes);
    std::vector<BYTE> blob(blobBytes);
    ::CryptExportKey(session.Get(), exchange.Get(), SIMPLEBLOB, 0, blob.data(), &blobBytes);
    std::vector<BYTE> cipher(plain.size() + 32);
    std::memcpy(cipher.data(), plain.data(), plain.size());
    DWORD used = static_cast<DWORD>(plain.size());
    ::CryptEncrypt(session.Get(), 0, TRUE, 0, cipher.data(), &used, static_cast<DWORD>(cipher.size()));
    cipher.resize(used);
    packed = Number(blobBytes);
    const std::vector<BYTE> total = Number(static_cast<uint32_t>(8 + blobBytes + used));
    packed.insert(packed.end(), total.begin(), total.end());
    packed.insert(packed.end(), blob.begin(), blob.end());
    packed.insert(packed.end(), cipher.begin(), cipher.end());
  }
  return Pack(packed);
}

std::vector<BYTE> Utf16Bytes(const std::wstring& text) {
  const BYTE* p = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(p, p + text.size() * sizeof(wchar_t));
}

TEST(CryptStringTest, TextsRoundTripThroughTheModulesContainersInThePackedAesForm) {
  // One and two characters need more room than the text itself once the block cipher pads them.
  const std::wstring texts[] = {L"a", L"ab", L"{\"accessToken\":\"tok-\u00e9\u4e2d\"}",
                                std::wstring(5000, L'x')};
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(testing::Message() << "length " << text.size());
    CStringEx stored;
    CCryptString::Encrypt(text.c_str(), stored);
    ASSERT_GT(stored.GetLength(), 0);

    const std::vector<BYTE> packed = Unpack(stored.GetString());
    ASSERT_GT(packed.size(), 24u);
    const uint32_t blobBytes = NumberAt(packed, 0);
    EXPECT_EQ(NumberAt(packed, 4), packed.size());
    ASSERT_LT(blobBytes + 8, packed.size());
    const auto* header = reinterpret_cast<const BLOBHEADER*>(packed.data() + 8);
    EXPECT_EQ(header->bType, SIMPLEBLOB);
    EXPECT_EQ(header->aiKeyAlg, static_cast<ALG_ID>(CALG_AES_128));
    // The text and its terminating zero, padded to whole AES blocks.
    const size_t cipherBytes = packed.size() - 8 - blobBytes;
    EXPECT_EQ(cipherBytes % 16, 0u);
    EXPECT_GT(cipherBytes, (text.size() + 1) * sizeof(wchar_t));

    CStringEx plain;
    CCryptString::Decrypt(stored, plain);
    EXPECT_EQ(std::wstring(plain.GetString()), text);
  }
}

TEST(CryptStringTest, MachineKeySetValueDecryptsInTheSecondRound) {
  const std::wstring text = L"machine-wide secret";
  CStringEx stored;
  ASSERT_EQ(CCryptString::CryptEncryptWithSessionKey(text.c_str(), stored, CRYPT_MACHINE_KEYSET,
                                                     CCryptString::kAlgorithmAes),
            S_OK);
  CStringEx plain = kSentinel;
  EXPECT_TRUE(FAILED(CCryptString::DecryptWithKeySetFlags(stored, plain, 0)));
  EXPECT_EQ(std::wstring(plain.GetString()), kSentinel);
  CCryptString::Decrypt(stored, plain);
  EXPECT_EQ(std::wstring(plain.GetString()), text);
}

TEST(CryptStringTest, Rc4FormDecryptsAfterTheAesRoundRefusedIt) {
  const std::wstring text = L"older RC4 value";
  CStringEx stored;
  ASSERT_EQ(CCryptString::CryptEncryptWithSessionKey(text.c_str(), stored, 0, CCryptString::kAlgorithmRc4),
            S_OK);
  const std::vector<BYTE> packed = Unpack(stored.GetString());
  ASSERT_GT(packed.size(), 8u);
  EXPECT_EQ(packed.size(), 4 + NumberAt(packed, 0) + (text.size() + 1) * sizeof(wchar_t));

  CStringEx plain = kSentinel;
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(stored, plain, 0, CCryptString::kAlgorithmAes), E_FAIL);
  EXPECT_EQ(std::wstring(plain.GetString()), kSentinel);
  CCryptString::Decrypt(stored, plain);
  EXPECT_EQ(std::wstring(plain.GetString()), text);
}

TEST(CryptStringTest, EmptyOrMissingTextIsRefusedByEveryTry) {
  for (const wchar_t* text : {L"", static_cast<const wchar_t*>(nullptr)}) {
    CStringEx out = kSentinel;
    EXPECT_EQ(CCryptString::CryptEncryptWithSessionKey(text, out, 0, CCryptString::kAlgorithmAes),
              E_INVALIDARG);
    EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(text, out, 0, CCryptString::kAlgorithmAes),
              E_INVALIDARG);
    EXPECT_EQ(std::wstring(out.GetString()), kSentinel);
    CCryptString::Encrypt(text, out);
    EXPECT_EQ(out.GetLength(), 0);
    out = kSentinel;
    CCryptString::Decrypt(text, out);
    EXPECT_EQ(out.GetLength(), 0);
  }
  CStringEx out;
  EXPECT_EQ(CCryptString::CryptEncryptWithSessionKey(L"x", out, 2, kTestContainer, 0), E_FAIL);
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(L"x", out, -1, kTestContainer, 0), E_FAIL);
}

TEST(CryptStringTest, MissingContainerIsCreatedAndKeptForLaterValues) {
  DeleteContainer(kFreshContainer);
  ASSERT_FALSE(ContainerOpens(kFreshContainer));
  const std::wstring first = EncryptIn(kFreshContainer, L"first");
  EXPECT_TRUE(ContainerOpens(kFreshContainer));
  const std::wstring second = EncryptIn(kFreshContainer, L"second");

  // Both were protected under the same key pair: the second save did not replace it.
  for (const auto& [stored, text] : {std::pair{first, L"first"}, std::pair{second, L"second"}}) {
    CStringEx plain;
    EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(stored.c_str(), plain, CCryptString::kAlgorithmAes,
                                                       kFreshContainer, 0),
              S_OK);
    EXPECT_EQ(std::wstring(plain.GetString()), text);
  }
  DeleteContainer(kFreshContainer);
}

TEST(CryptStringTest, DecryptingNeverCreatesAContainer) {
  DeleteContainer(kFreshContainer);
  const std::wstring stored = EncryptIn(kTestContainer, L"value");
  CStringEx plain = kSentinel;
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(stored.c_str(), plain, CCryptString::kAlgorithmAes,
                                                     kFreshContainer, 0),
            E_FAIL);
  EXPECT_FALSE(ContainerOpens(kFreshContainer));
  EXPECT_EQ(std::wstring(plain.GetString()), kSentinel);
}

TEST(CryptStringTest, PackedLengthsThatDoNotFitTheDataAreRefused) {
  const std::vector<BYTE> good = Unpack(EncryptIn(kTestContainer, L"well formed"));
  ASSERT_GT(good.size(), 24u);
  const uint32_t blobBytes = NumberAt(good, 0);

  auto with = [&](size_t offset, uint32_t value) {
    std::vector<BYTE> data = good;
    PutNumber(data, offset, value);
    return data;
  };
  struct Case {
    const char* name;
    int algorithm;
    std::vector<BYTE> packed;
  };
  const Case cases[] = {
      {"shorter than the AES header", CCryptString::kAlgorithmAes, {16, 0, 0, 0, 5}},
      {"shorter than the RC4 header", CCryptString::kAlgorithmRc4, {16, 0}},
      {"no key blob", CCryptString::kAlgorithmAes, with(0, 0)},
      {"no cipher text left", CCryptString::kAlgorithmAes, with(0, static_cast<uint32_t>(good.size() - 8))},
      {"blob beyond the data", CCryptString::kAlgorithmAes, with(0, 0xFFFFFFF0u)},
      {"blob beyond the data, RC4", CCryptString::kAlgorithmRc4, with(0, 0xFFFFFFFFu)},
      {"total length one more", CCryptString::kAlgorithmAes, with(4, static_cast<uint32_t>(good.size() + 1))},
      {"total length one less", CCryptString::kAlgorithmAes, with(4, static_cast<uint32_t>(good.size() - 1))},
      {"cut cipher text", CCryptString::kAlgorithmAes,
       std::vector<BYTE>(good.begin(), good.begin() + 8 + blobBytes + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStringEx plain = kSentinel;
    EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(Pack(c.packed).c_str(), plain, c.algorithm,
                                                       kTestContainer, 0),
              E_FAIL);
    EXPECT_EQ(std::wstring(plain.GetString()), kSentinel);
  }
}

TEST(CryptStringTest, DecryptedTextEndsAtItsFirstZeroOrAtTheEndOfTheData) {
  EncryptIn(kTestContainer, L"makes sure the container has its key pair");
  struct Case {
    std::wstring plain;
    std::wstring expected;
  };
  const Case cases[] = {
      {std::wstring(L"no terminator"), L"no terminator"},
      {std::wstring(L"ab\0cd", 5), L"ab"},
  };
  for (const Case& c : cases) {
    const std::wstring stored = AesFormOfBytes(kTestContainer, Utf16Bytes(c.plain));
    ASSERT_FALSE(stored.empty());
    CStringEx plain;
    EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(stored.c_str(), plain, CCryptString::kAlgorithmAes,
                                                       kTestContainer, 0),
              S_OK);
    EXPECT_EQ(std::wstring(plain.GetString()), c.expected);
  }
  // An odd trailing byte is no character.
  std::vector<BYTE> odd = Utf16Bytes(L"xy");
  odd.push_back('z');
  CStringEx plain;
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(AesFormOfBytes(kTestContainer, odd).c_str(), plain,
                                                     CCryptString::kAlgorithmAes, kTestContainer, 0),
            S_OK);
  EXPECT_EQ(std::wstring(plain.GetString()), L"xy");
}

TEST(CryptStringTest, ContainerWhoseKeyPairIsDamagedIsRepairedByTheNextSave) {
  constexpr wchar_t kDamaged[] = L"kxTest_CryptString_Damaged";
  // Where the test prefix's provider keeps that container's key pair.
  constexpr wchar_t kStore[] = L"Software\\Wine\\Crypto\\RSA\\kxTest_CryptString_Damaged";
  DeleteContainer(kDamaged);
  const std::wstring before = EncryptIn(kDamaged, L"saved before the damage");
  {
    kx::platform::CRegKeyHandle key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kStore, 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) {
      DeleteContainer(kDamaged);
      GTEST_SKIP() << "this provider keeps its containers elsewhere";
    }
    const BYTE garbage[] = {1, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF};
    ASSERT_EQ(::RegSetValueExW(key.Get(), L"KeyExchangeKeyPair", 0, REG_BINARY, garbage, sizeof(garbage)),
              ERROR_SUCCESS);
  }

  CStringEx plain = kSentinel;
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(before.c_str(), plain, CCryptString::kAlgorithmAes,
                                                     kDamaged, 0),
            E_FAIL);
  const std::wstring after = EncryptIn(kDamaged, L"saved after the repair");
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(after.c_str(), plain, CCryptString::kAlgorithmAes,
                                                     kDamaged, 0),
            S_OK);
  EXPECT_EQ(std::wstring(plain.GetString()), L"saved after the repair");
  DeleteContainer(kDamaged);
}

TEST(CryptStringTest, ValueOfAnotherContainersKeyPairDoesNotDecrypt) {
  const std::wstring stored = EncryptIn(kTestContainer, L"belongs to the test container");
  DeleteContainer(kFreshContainer);
  EncryptIn(kFreshContainer, L"gives the fresh container a key pair of its own");
  CStringEx plain = kSentinel;
  EXPECT_EQ(CCryptString::CryptDecryptWithSessionKey(stored.c_str(), plain, CCryptString::kAlgorithmAes,
                                                     kFreshContainer, 0),
            E_FAIL);
  EXPECT_EQ(std::wstring(plain.GetString()), kSentinel);
  DeleteContainer(kFreshContainer);
}

}  // namespace
