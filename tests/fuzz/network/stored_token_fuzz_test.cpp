// Mutated stored OAuth credentials: the test writes the values of a site's credential key under the
// current user's login key, as another module of the suite or a damaged profile could leave them,
// and the token store reads them back.
//
// The first byte of an input chooses what it becomes:
//   0  the rest is credential JSON, stored as the newer form protected for this user
//   1  the rest is credential JSON, stored as the older form under the user's key container
//   2  the rest is the newer form's value as stored, of the type that the second byte names
//   3  the rest is the older form's value as stored, likewise
//   4  the rest is the save time's value as stored, likewise, beside a valid newer form
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/crypto/encrypt_func.h"
#include "foundation/system/registry.h"
#include "foundation/text/conversions.h"
#include "fuzz/engine/fuzz_engine.h"
#include "network/credentials/login_values.h"
#include "network/credentials/token_info.h"
#include "network/oauth/credential_json.h"
#include "network/oauth/crypt_string.h"
#include "network/oauth/oauth_registry.h"

namespace kx::fuzz {
namespace {

constexpr wchar_t kServer[] = L"fuzz.tavro.example";
constexpr wchar_t kSite[] = L"fuzz";
constexpr wchar_t kNewest[] = L"CredentialV2";
constexpr wchar_t kOlder[] = L"Credential";
constexpr wchar_t kSaveTime[] = L"CredentialSaveTime";

std::wstring KeyPath() { return COAuthRegistry::CredentialKeyPath(kServer, kSite).GetString(); }

void ClearKey() { ::RegDeleteTreeW(kx::network::LoginValuesRoot(), KeyPath().c_str()); }

// The bytes as the value's data, without a terminator unless the bytes hold one.
void WriteRaw(const wchar_t* name, DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(kx::network::LoginValuesRoot(), KeyPath().c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
    throw CCheckFailure("the credential key cannot be made");
  ::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
  ::RegCloseKey(key);
}

void WriteText(const wchar_t* name, const std::wstring& text) {
  WriteRaw(name, REG_SZ,
           std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)));
}

std::string ProtectedNewest(const std::wstring& json) {
  CStringEx text;
  if (!EncryptFunc::encrypt(json.c_str(), text)) return {};
  return BytesOf(text.GetString());
}

std::string ProtectedOlder(const std::wstring& json) {
  CStringEx text;
  CCryptString::Encrypt(json.c_str(), text);
  return BytesOf(text.GetString());
}

void Run(const std::string& input) {
  ClearKey();
  if (input.empty()) return;
  const auto mode = static_cast<unsigned char>(input[0]) % 5;
  const std::string rest = input.substr(1);
  const CRegistryValue value = RegistryValueOf(rest);
  const DWORD type = value.type;
  const std::string& data = value.data;
  const std::wstring json = WideText(rest);
  switch (mode) {
    case 0: {
      CStringEx text;
      if (json.empty() || !EncryptFunc::encrypt(json.c_str(), text)) return;
      WriteText(kNewest, text.GetString());
      break;
    }
    case 1: {
      CStringEx text;
      CCryptString::Encrypt(json.c_str(), text);
      if (text.GetLength() == 0) return;
      WriteText(kOlder, text.GetString());
      break;
    }
    case 2:
      WriteRaw(kNewest, type, data);
      break;
    case 3:
      WriteRaw(kOlder, type, data);
      break;
    default: {
      CStringEx text;
      EncryptFunc::encrypt(L"{\"accessToken\":\"at\"}", text);
      WriteText(kNewest, text.GetString());
      WriteRaw(kSaveTime, type, data);
      break;
    }
  }

  TokenInfo token;
  token.m_strAccessToken = "before";
  __int64 saveTime = -7;
  const bool loaded = COAuthRegistry::LoadForSite(kServer, kSite, token, saveTime);
  if (!loaded)
    KX_FUZZ_CHECK(token.m_strAccessToken == "before" && saveTime == -7, "a failed load changed the record");
  if (mode <= 1) {
    // What was stored protected and reads as a credential must load as that credential.
    TokenInfo expected;
    expected.m_strAccessToken = "before";
    if (kx::oauth::ReadCredentialJson(WideToUtf8(json.c_str()), expected)) {
      KX_FUZZ_CHECK(loaded, "a protected credential did not load");
      KX_FUZZ_CHECK(token.m_strAccessToken == expected.m_strAccessToken &&
                        token.m_strRefreshToken == expected.m_strRefreshToken,
                    "the credential loaded with other tokens");
    } else {
      KX_FUZZ_CHECK(!loaded, "a text that is no credential loaded");
    }
  }
  COAuthRegistry::GetCredentialSaveTime(kServer, kSite);
  CStringEx newest;
  COAuthRegistry::loadCredentialV2(KeyPath().c_str(), newest);
}

CTarget StoredTokenTarget() {
  CTarget target;
  target.name = "stored_token";
  const std::string credential = SeedFile("oauth_token_replies/credential.json");
  const std::wstring wideCredential = WideText(credential);
  target.seeds = {std::string(1, '\0') + credential,
                  std::string(1, '\1') + credential,
                  std::string("\2\0", 2) + ProtectedNewest(wideCredential),
                  std::string("\2\3", 2) + ProtectedNewest(wideCredential),
                  std::string("\3\0", 2) + ProtectedOlder(wideCredential),
                  std::string("\4\0", 2) + "1767052800",
                  std::string("\4\4", 2) + "\x10\x20\x30"};
  target.tokens = {"\"accessToken\"", "\"refreshToken\"", "\"expireAtUTC\"", "\"timeToLive\"",
                   "AQAAANCMnd8B"};
  target.nests = {{"[", "]"}, {"{\"a\":", "}"}};
  target.maxSize = 16 * 1024;
  target.run = Run;
  return target;
}

TEST(Fuzz, StoredToken) {
  ClearKey();
  RunTarget(StoredTokenTarget());
  ClearKey();
}

}  // namespace
}  // namespace kx::fuzz
