// Mutated OAuth token replies, site replies about tokens, stored-credential texts, URL texts and
// the browsers' preference and registry files through the network library's readers.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz/engine/fuzz_engine.h"
#include "network/browser/profile.h"
#include "network/browser/proxy_info.h"
#include "network/browser/url_helpers.h"
#include "network/credentials/token_info.h"
#include "network/oauth/credential_json.h"
#include "network/oauth/oauth_api_response_check.h"
#include "network/oauth/oauth_response_check.h"
#include "support/fixtures.h"

namespace kx::fuzz {
namespace {

using kx::test::CTempDir;

// Besides keys in several spellings, the list holds values at the edges of a JSON reader: 1e400 is
// beyond a double, the long negative number is the least 64-bit integer, and the last two escapes
// are a zero character and a lone surrogate.
const std::vector<std::string> kJsonTokens = {"\"access_token\"",
                                              "\"refresh_token\"",
                                              "\"expires_in\"",
                                              "\"error\"",
                                              "\"message\"",
                                              "\"scope\"",
                                              "\"user_name\"",
                                              "\"ACCESS_TOKEN\"",
                                              "\"accessToken\"",
                                              "\"timeToLive\"",
                                              "\"expireAtUTC\"",
                                              "1e400",
                                              "-9223372036854775808",
                                              "\"\\u0000\"",
                                              "\"\\ud800\"",
                                              "[",
                                              "{",
                                              "null",
                                              "\"code\":401000",
                                              "\"errorCode\":\"000100\""};
// Opening and closing halves, for nesting arrays and objects. Two levels of the second pair give
// {"a":{"a":}}, where the innermost value is still missing.
const std::vector<std::pair<std::string, std::string>> kJsonNests = {{"[", "]"}, {"{\"a\":", "}"}};

// Feeds one input to the reply readers as wide text cut at its first zero, and to the credential
// reader as the full bytes.
CTarget OAuthTokenRepliesTarget() {
  CTarget target;
  target.name = "oauth_token_replies";
  // The shared list is copied first, so the markup added next stays with this target.
  target.tokens = kJsonTokens;
  target.tokens.insert(target.tokens.end(), {"<serv:exceptionID>050007</serv:exceptionID>", "<Reason>",
                                             "</Reason>", "AccessTokenExpired", "BadAccessToken",
                                             "<IsSupportDesktopOAuth>", "</IsSupportDesktopOAuth>"});
  target.nests = kJsonNests;
  target.nests.emplace_back("<Config>", "</Config>");
  target.run = [](const std::string& input) {
    const std::wstring text = WideText(input);
    const OAuthApiResult result = COAuthApiResponseCheck::ParseResponse(text.c_str());
    // A JSON object needs a brace. Inputs such as null or [1] must therefore leave both the error
    // and the access token empty.
    if (text.find(L'{') == std::wstring::npos)
      KX_FUZZ_CHECK(result.m_strError.empty() && result.m_Info.m_strAccessToken.empty(),
                    "a reply that is no JSON object gave a result");
    if (!result.m_strError.empty()) COAuthApiResponseCheck::ErrorCode2HResult(result.m_strError);
    COAuthApiResponseCheck::IsPasswordInvalid(result);
    // A reply that holds neither marker of an expired token is never taken for one when it is no
    // XML document at all.
    const bool expired = COAuthResponseCheck::IsAccessTokenExpire(text.c_str());
    // The markers count only in these exact spellings: with a space after the colon of
    // "code":401000 and no < in the text, the reply must not be taken for expired.
    if (expired && text.find(L'<') == std::wstring::npos)
      KX_FUZZ_CHECK(text.find(L"\"code\":401000") != std::wstring::npos ||
                        text.find(L"\"errorCode\":\"000100\"") != std::wstring::npos,
                    "a text that is no XML taken for an expired token");
    COAuthApiResponseCheck::IsSiteSupportOAuth(text.c_str());

    // The stored credential's JSON form: what it reads, it writes back the same way.
    TokenInfo token;
    // The reader runs on every input, since it stands first in the condition. The round trip is
    // asked only of valid UTF-8, because other bytes need not survive a conversion to wide text
    // and back.
    if (kx::oauth::ReadCredentialJson(input, token) && IsUtf8(input)) {
      TokenInfo again;
      KX_FUZZ_CHECK(kx::oauth::ReadCredentialJson(kx::oauth::CredentialJson(token), again),
                    "a credential's own JSON does not read");
      KX_FUZZ_CHECK(again.m_strAccessToken == token.m_strAccessToken &&
                        again.m_strRefreshToken == token.m_strRefreshToken &&
                        again.m_lExpireTimestamp == token.m_lExpireTimestamp &&
                        again.m_iTimeToLive == token.m_iTimeToLive && again.m_strEmail == token.m_strEmail,
                    "credential JSON round trip");
      TokenInfoToJson(token);
    }
  };
  target.seeds = SeedFiles("oauth_token_replies");
  return target;
}

TEST(Fuzz, OAuthTokenReplies) {
  // A failed assertion leaves the test here, so CoUninitialize runs only after a successful start,
  // as COM requires. S_FALSE, for a thread already initialised, counts as success and needs the
  // same balancing call.
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  RunTarget(OAuthTokenRepliesTarget());
  ::CoUninitialize();
}

// Checks the form encoding by a round trip, and the decoder by the limit of its output buffer. The
// remaining helpers only have to survive the input.
CTarget UrlHelpersTarget() {
  CTarget target;
  target.name = "url_helpers";
  target.seeds = {"https://localhost:8443/acme?a=b c&d=%E2%82%AC",
                  "caf\xC3\xA9+%2B%zz%4",
                  "a%2",
                  "%%%",
                  "+++",
                  "x=1&y=\xED\xA0\x80"};
  target.tokens = {"%", "+", "%25", "%C3%A9", "%ED%A0%80", "%FF", "&", "="};
  target.run = [](const std::string& input) {
    const std::wstring text = WideText(input);
    wchar_t* encoded = nullptr;
    if (UrlEncodeUtf8(&encoded, text.c_str())) {
      // The encoder hands over an array made with new[] when it succeeds; it is owned at once so
      // that it is freed on every way out.
      const std::unique_ptr<wchar_t[]> owned(encoded);
      const std::wstring form = encoded;
      for (const wchar_t ch : form)
        KX_FUZZ_CHECK(iswalnum(ch) || ch == L'+' || ch == L'%', "the form encoding left another character");
      // Decoding the form encoding gives back every text that converts to UTF-8 and back.
      std::vector<wchar_t> decoded(form.size() + 2);
      // Decoding shortens a text or keeps its length, as three characters of an escape stand for
      // one byte. The form's size plus two thus leaves room for the terminator.
      const wchar_t* back = UrlDecodeUtf8(form.c_str(), decoded.data(), static_cast<int>(decoded.size()));
      bool hasSurrogate = false;
      for (const wchar_t ch : text) hasSurrogate |= ch >= 0xD800 && ch <= 0xDFFF;
      // Surrogates are left out because UTF-8 has no form for a lone one. Empty text is left out
      // as well, so no particular result is asked of the decoder there.
      if (!text.empty() && !hasSurrogate)
        KX_FUZZ_CHECK(back != nullptr && text == back, "form encoding round trip");
    }
    // Capacity 1 has room for a terminator alone, 2 and 7 cut most texts short, and the last one
    // fits the whole text with its terminator.
    for (const int capacity : {1, 2, 7, static_cast<int>(text.size()) + 1}) {
      // The extra unit past the announced capacity is a guard. With capacity 7 the decoder may use
      // indexes 0 to 6, and index 7 must keep its filler.
      std::vector<wchar_t> out(static_cast<size_t>(capacity) + 1, L'\x7F');
      UrlDecodeUtf8(text.c_str(), out.data(), capacity);
      KX_FUZZ_CHECK(out[static_cast<size_t>(capacity)] == L'\x7F', "UrlDecodeUtf8 wrote past its capacity");
    }
    wchar_t* segment = nullptr;
    EscapeUrlSegment(&segment, text.c_str());
    // The result of the call is not needed: the pointer starts as null, and delete[] accepts null.
    delete[] segment;
    if (!text.empty()) {
      wchar_t* escaped = nullptr;
      // Escaping the text's own first character guarantees at least one match.
      if (EscapeChar(&escaped, text.c_str(), text[0])) delete[] escaped;
      // The second half of the text is the needle, so a match exists. A text of one unit is
      // searched for itself.
      StrStrNoCase(text.c_str(), text.substr(text.size() / 2).c_str());
    }
  };
  return target;
}

TEST(Fuzz, UrlHelpers) { RunTarget(UrlHelpersTarget()); }

// Puts the input on disk for readers that take a file name, and returns the path in the ANSI code
// page.
std::string WriteInput(const CTempDir& dir, const wchar_t* name, const std::string& bytes) {
  const std::wstring path = dir.File(name);
  // Binary mode keeps line feeds and zero bytes as they are, and truncation removes what a longer
  // earlier input left. The unnamed stream closes at the end of the statement, so the file is
  // complete before anyone opens it.
  std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << bytes;
  char ansi[MAX_PATH] = {};
  ::WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
  return ansi;
}

// The run function keeps a reference to the folder, so the folder must outlive the target.
CTarget BrowserPreferencesTarget(const CTempDir& dir) {
  CTarget target;
  target.name = "browser_preferences";
  target.tokens = {"user_pref(", ");", "\"", "\\\"", "/*", "*/", "//", "\n", "\r", "network.proxy.type", ","};
  target.nests = {{"/*", "*/"}, {"user_pref(\"a\", ", ");\n"}};
  target.maxSize = 256 * 1024;
  target.run = [&dir](const std::string& input) {
    const std::string path = WriteInput(dir, L"prefs.js", input);
    const CProfile profile(path.c_str());
    // The empty name at the end is a lookup without a key, which has to be survived like the
    // others.
    for (const char* name : {"network.proxy.type", "network.proxy.http", "network.proxy.http_port",
                             "network.proxy.no_proxies_on", "network.proxy.autoconfig_url", "quoted", ""}) {
      const char* value = profile.GetValue(name);
      // Null is the normal answer for a name that the file does not set.
      if (!value) continue;
      KX_FUZZ_CHECK(input.find("user_pref") != std::string::npos, "a value from a file without entries");
      // A value is cut out of the file, so it can never be longer than the whole input.
      KX_FUZZ_CHECK(std::string(value).size() <= input.size(), "a value longer than the file");
    }
  };
  return target;
}

TEST(Fuzz, BrowserPreferences) {
  const CTempDir dir;
  // The folder is declared before the target is made and therefore lives until the run is over.
  RunTarget(BrowserPreferencesTarget(dir));
}

// Opens the input as a registry file, collects keys in a set, then asks each key for texts and
// subkeys. Like the preferences target, it holds the folder by reference.
CTarget BrowserRegistryFileTarget(const CTempDir& dir) {
  CTarget target;
  target.name = "browser_registry_file";
  // The lengths are given because some tokens contain a zero byte, at which the plain constructor
  // from a literal would stop.
  target.tokens = {std::string("\x41\x44\x64\x76", 4),
                   std::string("\x11\x00", 2),
                   std::string("\x91\x00", 2),
                   std::string("\x00\x00", 2),
                   "Users",
                   "bob",
                   "ProxyHost"};
  target.run = [&dir](const std::string& input) {
    const std::string path = WriteInput(dir, L"registry.dat", input);
    const std::wstring widePath(path.begin(), path.end());
    CProxyInfo info;
    // The check below works one way: a wrong header must be refused, but a right one may still
    // fail to open. Bytes 4 and 5 hold the version, low byte first, so 01 00 may pass and 02 00
    // may not. The size test comes first and keeps both reads inside the input.
    const bool opened = info.OpenRegFile(widePath.c_str()) != FALSE;
    // The magic and a major version below 2 come first.
    if (input.size() < 16 || input.compare(0, 4, "\x41\x44\x64\x76") != 0 || input[5] != 0 ||
        static_cast<unsigned char>(input[4]) >= 2)
      KX_FUZZ_CHECK(!opened, "a file with another header opened");
    if (!opened) return;
    // The standard keys and names, then every offset that the file itself mentions.
    std::set<UINT> keys;
    for (const UINT root :
         {CProxyInfo::kRegKeyUsers, CProxyInfo::kRegKeyCommon, CProxyInfo::kRegKeyPrivateArenas,
          CProxyInfo::kRegKeyRoot, CProxyInfo::kRegKeyVersionRegistry, 3u, 127u}) {
      for (const char* name : {"bob", "alice", "Netscape", "Users", "device", ""}) {
        UINT key = 0;
        // The type of the last argument picks the overload: a UINT asks for a subkey, a CStringEx
        // for a text entry. The set drops keys found by more than one path.
        if (info.GetKey(root, name, key)) keys.insert(key);
      }
    }
    // Walks the file in steps of four bytes; a tail shorter than a word is skipped. The limit of
    // 64 keys bounds the lookups that one large input can cause.
    for (size_t at = 0; at + 4 <= input.size() && keys.size() < 64; at += 4) {
      uint32_t word = 0;
      // Copying the bytes avoids reading a uint32_t through a pointer that may not be aligned for
      // it.
      std::memcpy(&word, input.data() + at, sizeof(word));
      // Such a word may point past the end of the file or into the middle of a record, so the
      // lookups below also try keys that no valid file would give.
      if (word >= CProxyInfo::kRegKeyFirstOffset) keys.insert(word);
    }
    for (const UINT key : keys) {
      for (const char* name : {"ProxyHost", "ProxyPort", "Count", "Old", "device"}) {
        CStringEx value;
        // An absent entry is no error; the bound applies only to a text that was found.
        if (info.GetKey(key, name, value))
          KX_FUZZ_CHECK(value.GetLength() <= 2048, "a text entry longer than its bound");
        UINT sub = 0;
        info.GetKey(key, name, sub);
      }
    }
  };
  return target;
}

TEST(Fuzz, BrowserRegistryFile) {
  const CTempDir dir;
  RunTarget(BrowserRegistryFileTarget(dir));
}

}  // namespace
}  // namespace kx::fuzz
