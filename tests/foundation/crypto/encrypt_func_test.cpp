// Against the data-protection service of the test prefix.
#include "foundation/crypto/encrypt_func.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <kxsso/settings.h>
// The SID text and data-protection declarations need the base types first.
#include <sddl.h>
#include <wincrypt.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/unique_resource.h"
#include "support/fixtures.h"

namespace {

using kx::test::CTraceFile;

std::string Utf8(const std::wstring& text) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

// The SID text of this process's user, found without the module's code.
std::wstring ProcessSidText() {
  kx::platform::CHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return L"";
  DWORD size = 0;
  ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> info(size);
  std::wstring text;
  LPWSTR sid = nullptr;
  if (::GetTokenInformation(token.Get(), TokenUser, info.data(), size, &size) &&
      ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid, &sid)) {
    const kx::platform::CLocalMem sidOwner(sid);
    text = sid;
  }
  return text;
}

std::wstring UserName() {
  wchar_t name[260] = {};
  DWORD size = 260;
  return ::GetUserNameW(name, &size) ? name : L"";
}

std::string SaltFor(const std::wstring& identity) {
  return std::string(kx::settings::kProtectSaltPrefix) + kx::settings::kProtectSaltSeparator + Utf8(identity);
}

std::string Base64(const std::vector<BYTE>& bytes) {
  std::string text(EncryptFunc::base64EncodedLength(bytes.size()) + 1, '\0');
  text.resize(
      EncryptFunc::base64Encode(text.data(), text.size(), bytes.data(), static_cast<UINT>(bytes.size())));
  return text;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Protects as a peer module would, straight through the service: the entropy text XORed with the
// mask, and the description given.
std::vector<BYTE> ProtectDirectly(const std::string& plain, const std::string& entropy,
                                  const wchar_t* description) {
  std::string masked = entropy;
  for (char& c : masked) c = static_cast<char>(c ^ kx::settings::kProtectEntropyMask);
  DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
  DATA_BLOB ent{static_cast<DWORD>(masked.size()), reinterpret_cast<BYTE*>(masked.data())};
  DATA_BLOB out{};
  if (!::CryptProtectData(&in, description, &ent, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return {};
  const kx::platform::CLocalMem outOwner(out.pbData);
  return std::vector<BYTE>(out.pbData, out.pbData + out.cbData);
}

std::wstring Description() { return Wide(kx::settings::kProtectDescription); }

std::wstring Protected(const wchar_t* plain) {
  CStringEx out;
  EXPECT_TRUE(EncryptFunc::encrypt(plain, out));
  return out.GetString();
}

TEST(EncryptFuncText, RoundTripsTextsOutsideAscii) {
  const std::wstring texts[] = {
      L"<ticket><sk>AB12</sk></ticket>",
      L"J\u00FCrgen \u4E2D\u6587 \U0001F600 \u00E9",
      std::wstring(10000, L'x') + L"\u00E9",
      L"a",
  };
  for (const std::wstring& plain : texts) {
    CStringEx encrypted;
    ASSERT_TRUE(EncryptFunc::encrypt(plain.c_str(), encrypted));
    const std::wstring base64 = encrypted.GetString();
    EXPECT_EQ(base64.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::wstring::npos);

    CStringEx decrypted;
    ASSERT_TRUE(EncryptFunc::decrypt(base64.c_str(), decrypted));
    EXPECT_EQ(std::wstring(decrypted.GetString()), plain);
  }
}

TEST(EncryptFuncText, RoundTripsThroughARegistryString) {
  const wchar_t* kKey = L"Software\\kxSSO-tests\\crypto";
  const wchar_t* plain = L"p\u00E4ssword \u4E2D";
  const std::wstring encrypted = Protected(plain);

  {
    kx::platform::CRegKeyHandle key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(),
                                nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegSetValueExW(key.Get(), L"CredentialV2", 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(encrypted.c_str()),
                               static_cast<DWORD>((encrypted.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

  std::wstring stored(encrypted.size() + 16, L'\0');
  DWORD bytes = static_cast<DWORD>(stored.size() * sizeof(wchar_t));
  ASSERT_EQ(
      ::RegGetValueW(HKEY_CURRENT_USER, kKey, L"CredentialV2", RRF_RT_REG_SZ, nullptr, stored.data(), &bytes),
      ERROR_SUCCESS);
  stored.resize(bytes / sizeof(wchar_t) - 1);
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);

  EXPECT_EQ(stored, encrypted);
  CStringEx decrypted;
  ASSERT_TRUE(EncryptFunc::decrypt(stored.c_str(), decrypted));
  EXPECT_STREQ(decrypted.GetString(), plain);
}

TEST(EncryptFuncText, EmptyAndNullInputsFailAndLeaveTheOutput) {
  CTraceFile trace;
  CStringEx out(L"kept");
  EXPECT_FALSE(EncryptFunc::encrypt(L"", out));
  EXPECT_FALSE(EncryptFunc::decrypt(L"", out));
  EXPECT_STREQ(out.GetString(), L"kept");
  EXPECT_TRUE(trace.Contains(" input is empty,EncryptFunc::encrypt,\n"));
  EXPECT_TRUE(trace.Contains(" input is empty,EncryptFunc::decrypt,\n"));

  CTraceFile nullTrace;
  EXPECT_FALSE(EncryptFunc::encrypt(nullptr, out));
  EXPECT_FALSE(EncryptFunc::decrypt(nullptr, out));
  EXPECT_STREQ(out.GetString(), L"kept");
  for (const std::string& record : nullTrace.Records()) EXPECT_NE(record.substr(0, 2), "8|") << record;
}

// Truncated, altered and invalid texts, and texts that are not this module's form.
TEST(EncryptFuncText, DamagedTextFailsWithoutTouchingTheOutput) {
  const std::wstring good = Protected(L"secret value");
  // The service's blob ends with the cipher text and its signature.
  auto alteredAt = [&](size_t fromEnd) {
    std::wstring text = good;
    wchar_t& ch = text[text.size() - fromEnd];
    ch = ch == L'A' ? L'B' : L'A';
    return text;
  };
  const std::wstring damaged[] = {
      good.substr(0, good.size() - 4),
      good.substr(0, good.size() / 2),
      good.substr(0, 1),
      alteredAt(10),
      alteredAt(45),
      L"A",
      L"====",
      L"****",
      L"not base64 at all \u4E2D",
      Wide(Base64({0x01, 0x00, 0x00, 0x00})),
  };
  for (const std::wstring& text : damaged) {
    CTraceFile trace;
    CStringEx out(L"kept");
    EXPECT_FALSE(EncryptFunc::decrypt(text.c_str(), out)) << text;
    EXPECT_STREQ(out.GetString(), L"kept");
    EXPECT_TRUE(trace.Contains(" decrypt failed,len=") || trace.Contains(" len == 0,")) << text;
  }
}

TEST(EncryptFuncText, DataOfAnotherDescriptionFailsThoughTheServiceAccepts) {
  const std::string salt = SaltFor(ProcessSidText());
  const std::vector<BYTE> ours = ProtectDirectly("peer value", salt, Description().c_str());
  const std::vector<BYTE> other = ProtectDirectly("peer value", salt, L"Other module");
  ASSERT_FALSE(ours.empty());
  ASSERT_FALSE(other.empty());

  CStringEx out;
  ASSERT_TRUE(EncryptFunc::decrypt(Wide(Base64(ours)).c_str(), out));  // written as a peer writes it
  EXPECT_STREQ(out.GetString(), L"peer value");

  CTraceFile trace;
  CStringEx kept(L"kept");
  EXPECT_FALSE(EncryptFunc::decrypt(Wide(Base64(other)).c_str(), kept));
  EXPECT_STREQ(kept.GetString(), L"kept");
  EXPECT_TRUE(trace.Contains(" CryptProtectData failed,dwLastError="));
  EXPECT_TRUE(trace.Contains(",EncryptFunc::decrypt,\n"));
  EXPECT_TRUE(trace.Contains(" decrypt failed,len="));
  // One scope around the text form; the byte form inside it writes none of its own.
  size_t entries = 0;
  size_t exits = 0;
  for (const std::string& record : trace.Records()) {
    if (record.find("--> EncryptFunc::decrypt ") != std::string::npos) ++entries;
    if (record.find("<-- EncryptFunc::decrypt ") != std::string::npos) ++exits;
  }
  EXPECT_EQ(entries, 1u) << trace.Text();
  EXPECT_EQ(exits, 1u) << trace.Text();
}

TEST(EncryptFuncText, DataProtectedUnderTheUserNameDoesNotDecryptUnderTheSid) {
  const std::string byName = SaltFor(UserName());
  ASSERT_NE(byName, EncryptFunc::generateSalt());
  std::vector<BYTE> protectedBytes;
  ASSERT_TRUE(EncryptFunc::encrypt(byName, "value", protectedBytes));

  std::string plain;
  EXPECT_TRUE(EncryptFunc::decrypt(byName, protectedBytes, plain));
  EXPECT_EQ(plain, "value");
  CStringEx out;
  EXPECT_FALSE(EncryptFunc::decrypt(Wide(Base64(protectedBytes)).c_str(), out));
}

TEST(EncryptFuncText, TracesLengthsButNoSecret) {
  CTraceFile trace;
  const std::wstring sid = ProcessSidText();
  const std::string salt = EncryptFunc::generateSalt();
  CStringEx encrypted, decrypted;
  ASSERT_TRUE(EncryptFunc::encrypt(L"Hunter2-\u00E9", encrypted));
  ASSERT_TRUE(EncryptFunc::decrypt(encrypted.GetString(), decrypted));

  const std::string text = trace.Text();
  EXPECT_NE(text.find("--> EncryptFunc::encrypt \n"), std::string::npos);
  EXPECT_NE(text.find("<-- EncryptFunc::decrypt \n"), std::string::npos);
  EXPECT_NE(text.find(" encrypt success,strDest.GetLength()=" + std::to_string(encrypted.GetLength()) +
                      ",input.length()=10,\n"),
            std::string::npos);
  EXPECT_NE(text.find(" decrypt success,strDest.GetLength()=9,size=" + std::to_string(encrypted.GetLength()) +
                      ",\n"),
            std::string::npos);
  EXPECT_NE(text.find(" EncryptFunc::generateSalt,strSID.GetLength()=" + std::to_string(sid.size()) +
                      ",result.length()=" + std::to_string(salt.size()) + ",\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Hunter2"), std::string::npos);
  EXPECT_EQ(text.find(Utf8(sid)), std::string::npos);
  EXPECT_EQ(text.find(kx::settings::kProtectSaltPrefix), std::string::npos);
}

TEST(EncryptFuncSalt, IsPrefixSeparatorAndTheProcessSid) {
  const std::wstring sid = ProcessSidText();
  ASSERT_EQ(sid.rfind(L"S-1-5-", 0), 0u) << "the prefix gives the process a user SID";
  EXPECT_EQ(EncryptFunc::generateSalt(), SaltFor(sid));
}

TEST(EncryptFuncBytes, RoundTripsBinaryDataWithTheCallersEntropy) {
  const std::string plain("\x00\x01\xFF{\"k\":1}\x00", 11);
  std::vector<BYTE> protectedBytes;
  ASSERT_TRUE(EncryptFunc::encrypt("entropy text of 37 bytes............", plain, protectedBytes));
  EXPECT_EQ(std::search(protectedBytes.begin(), protectedBytes.end(), plain.begin() + 3, plain.end() - 1),
            protectedBytes.end());

  std::string out;
  ASSERT_TRUE(EncryptFunc::decrypt("entropy text of 37 bytes............", protectedBytes, out));
  EXPECT_EQ(out, plain);

  std::vector<BYTE> withoutEntropy;
  ASSERT_TRUE(EncryptFunc::encrypt("", plain, withoutEntropy));
  ASSERT_TRUE(EncryptFunc::decrypt("", withoutEntropy, out));
  EXPECT_EQ(out, plain);
}

// The blob with its cipher text replaced by the given bytes, every other field kept. The fields
// run: version, provider id, master-key version, master-key id, flags, description, cipher
// algorithm and bits, salt, HMAC key, hash algorithm and bits, HMAC, cipher text, signature.
std::vector<BYTE> WithCipherText(const std::vector<BYTE>& blob, const std::vector<BYTE>& cipherText) {
  size_t at = 0;
  auto number = [&] {
    uint32_t value = 0;
    std::memcpy(&value, blob.data() + at, sizeof(value));
    at += sizeof(value);
    return value;
  };
  auto counted = [&] { at += number(); };
  constexpr size_t kGuid = 16;
  number();
  at += kGuid;
  number();
  at += kGuid;
  number();
  counted();  // description
  number();
  number();
  counted();  // salt
  counted();  // HMAC key
  number();
  number();
  counted();  // HMAC
  std::vector<BYTE> out(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(at));
  const size_t oldEnd = at + sizeof(uint32_t) + number();
  const auto length = static_cast<uint32_t>(cipherText.size());
  const auto* lengthBytes = reinterpret_cast<const BYTE*>(&length);
  out.insert(out.end(), lengthBytes, lengthBytes + sizeof(length));
  out.insert(out.end(), cipherText.begin(), cipherText.end());
  out.insert(out.end(), blob.begin() + static_cast<std::ptrdiff_t>(oldEnd), blob.end());  // the signature
  return out;
}

TEST(EncryptFuncBytes, AnotherEntropyOrDamagedBytesFail) {
  std::vector<BYTE> protectedBytes;
  ASSERT_TRUE(EncryptFunc::encrypt("entropy", "value", protectedBytes));
  std::vector<BYTE> truncated(protectedBytes.begin(), protectedBytes.end() - 1);
  std::vector<BYTE> altered = protectedBytes;  // in the cipher text, before the signature
  altered[altered.size() - 30] ^= 0x01;
  std::vector<BYTE> lastAltered = protectedBytes;
  lastAltered.back() ^= 0x80;

  const std::pair<std::string, std::vector<BYTE>> cases[] = {
      {"Entropy", protectedBytes},
      {"", protectedBytes},
      {"entropy", truncated},
      {"entropy", altered},
      {"entropy", lastAltered},
      {"entropy", std::vector<BYTE>(protectedBytes.begin(), protectedBytes.begin() + 8)},
      {"entropy", std::vector<BYTE>(64, 0x00)},
      // Under Wine the service read before an empty cipher text for its padding, and crashed.
      {"entropy", WithCipherText(protectedBytes, {})},
      {"entropy", WithCipherText(protectedBytes, std::vector<BYTE>(7, 0x5A))},
  };
  for (const auto& [entropy, bytes] : cases) {
    CTraceFile trace;
    std::string out = "kept";
    EXPECT_FALSE(EncryptFunc::decrypt(entropy, bytes, out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(trace.Contains(" CryptProtectData failed,dwLastError="));
  }
}

TEST(EncryptFuncBytes, EmptyInputsFailAtOnce) {
  CTraceFile trace;
  std::vector<BYTE> protectedBytes = {1, 2, 3};
  EXPECT_FALSE(EncryptFunc::encrypt("entropy", "", protectedBytes));
  EXPECT_EQ(protectedBytes, (std::vector<BYTE>{1, 2, 3}));
  std::string out = "kept";
  EXPECT_FALSE(EncryptFunc::decrypt("entropy", {}, out));
  EXPECT_EQ(out, "kept");
  EXPECT_FALSE(trace.Contains("failed"));
}

TEST(EncryptFunc, RunsOnManyThreadsAtOnce) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 15;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kRounds; ++i) {
        const std::wstring plain = L"thread " + std::to_wstring(t) + L" round " + std::to_wstring(i);
        CStringEx encrypted, decrypted;
        if (!EncryptFunc::encrypt(plain.c_str(), encrypted) ||
            !EncryptFunc::decrypt(encrypted.GetString(), decrypted) || plain != decrypted.GetString()) {
          ++failures[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

}  // namespace
