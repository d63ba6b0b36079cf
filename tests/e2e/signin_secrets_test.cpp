// After logins on every road, no ticket, token or password stands in the clear in the suite's
// registry branch, in a file of the module's folder or the suite's data folder, or in the trace.
#include <gtest/gtest.h>

#include "e2e/feature_config_writer.h"
#include "e2e/secret_scan.h"
#include "e2e/signin_host.h"
#include "e2e/site_control.h"
#include "platform/unique_resource.h"
#include "support/fixtures.h"

#pragma comment(lib, "advapi32")

namespace kx::test {
namespace {

// Drives three kinds of login through one loaded module and then searches for what they handed
// out. Tickets, tokens and the refresh tokens inside the OAuth data are gathered with the fixed
// password into one list while the host lives. The host's block ends first; only then are the
// registry, the two folders and the trace searched for each entry. A separate test plants a probe
// to prove that the search can find something.
constexpr wchar_t kPassword[] = L"alice-pass-1";

// The value of the first JSON member whose name begins with PREFIX, in a flat record.
std::wstring JsonMember(const std::string& json, const std::string& prefix) {
  // The closing quote is left out of the search, so a prefix matches a longer name. With prefix
  // refresh, {"refreshToken":"abc"} gives name 1, colon 15, open 16 and close 20, and the three
  // characters from 17 are returned. The value must be a quoted string, because the next quote
  // after the colon is taken as its start.
  const size_t name = json.find("\"" + prefix);
  if (name == std::string::npos) return {};
  const size_t colon = json.find(':', name);
  // A failed search is passed on as npos through each step, so the one check on close covers a
  // missing colon or quote.
  const size_t open = colon == std::string::npos ? colon : json.find('"', colon);
  const size_t close = open == std::string::npos ? open : json.find('"', open + 1);
  if (close == std::string::npos) return {};
  const std::string value = json.substr(open + 1, close - open - 1);
  return std::wstring(value.begin(), value.end());
}

// The scan itself finds a secret in either place and either encoding; otherwise the test below could
// not fail.
TEST(SignInSecrets, ScanFindsAClearSecretInTheRegistryAndInAFile) {
  const std::wstring secret = L"probe-" + FreshSiteName(L"secret");
  constexpr wchar_t kProbeKey[] = L"Software\\Tavro\\KxE2EProbe";
  // The size is in bytes and includes the ending null: 10 characters give 22 bytes.
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kProbeKey, L"value", REG_SZ, secret.c_str(),
                              static_cast<DWORD>((secret.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  CTempDir folder;
  const std::string narrow(secret.begin(), secret.end());
  {
    // The file is opened without sharing, so the handle must close at the end of this block before
    // the scan can read the file.
    const kx::platform::CHandle file(::CreateFileW(folder.File(L"probe.txt").c_str(), GENERIC_WRITE, 0,
                                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A failed open skips the write. The check is not fatal, so the probe key is still deleted
    // further down.
    EXPECT_TRUE(file &&
                ::WriteFile(file.Get(), narrow.data(), static_cast<DWORD>(narrow.size()), &written, nullptr));
  }
  const std::vector<std::wstring> found = FindInRegistryAndFiles(secret, {folder.Path()});
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kProbeKey);
  // One hit for the UTF-16 registry value and one for the single-byte file.
  EXPECT_EQ(found.size(), 2u);
}

TEST(SignInSecrets, NoCredentialStandsInTheClearAfterTheLogins) {
  ASSERT_FALSE(TestSiteOrigin().empty()) << "KX_SITE_URL is unset: run the tests through ./dev";
  CFeatureConfigWriter config;
  // Made before the host and read after it is gone, so the trace also covers loading and
  // unloading.
  CTraceFile trace;
  std::vector<std::wstring> secrets{kPassword};
  // Copied out of the host because the scan runs after the host's block has ended.
  std::wstring folder;
  {
    CSignInHost host;
    ASSERT_TRUE(host.Loaded());
    folder = host.Folder();
    // A ticket with OAuth tokens through the identity provider's form.
    ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr,
                                  (TestSiteOrigin() + L"/" + FreshSiteName(L"scripted")).c_str(), TRUE, TRUE,
                                  nullptr));
    ASSERT_TRUE(host.PumpUntil([&] { return !host.ticketSink.tickets.empty(); }));
    ASSERT_EQ(host.ticketSink.tickets[0].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    // Refers to the sink's own entry; the reads from it are finished before the second ticket is
    // requested below.
    const std::wstring& xml = host.ticketSink.tickets[0].text;
    secrets.push_back(TicketElement(xml, L"ticket"));
    secrets.push_back(TicketElement(xml, L"accesstoken"));
    secrets.push_back(TicketElement(xml, L"oauthdata"));
    // The refresh token sits inside Base64 text, so a search for the encoded form would miss it
    // standing alone. It is decoded and listed separately.
    secrets.push_back(JsonMember(DecodeBase64(TicketElement(xml, L"oauthdata")), "refresh"));

    // An identity-service login with OAuth.
    host.CheckZJTicket(&host.checkSink, nullptr, (TestSiteOrigin() + L"/" + FreshSiteName(L"direct")).c_str(),
                       nullptr, TRUE);
    ASSERT_TRUE(host.PumpUntil([&] { return !host.checkSink.logins.empty(); }));
    const CheckResult& login = host.checkSink.logins[0];
    ASSERT_EQ(login.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    secrets.push_back(login.ticket);
    secrets.push_back(login.accessToken);
    secrets.push_back(login.oauthData);
    secrets.push_back(JsonMember(DecodeBase64(login.oauthData), "refresh"));

    // An identity-provider login.
    CProviderSignIn provider(L"Google", "alice");
    ASSERT_TRUE(provider.Set());
    host.GetThirdPartyOAuthToken(&host.thirdPartySink, nullptr, 0, (TestSiteOrigin() + L"/acme").c_str());
    ASSERT_TRUE(host.PumpUntil([&] { return !host.thirdPartySink.results.empty(); }));
    const ThirdPartyResult& outside = host.thirdPartySink.results[0];
    ASSERT_EQ(outside.result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    secrets.push_back(outside.accessToken);
    secrets.push_back(outside.oauthData);
    secrets.push_back(JsonMember(DecodeBase64(outside.oauthData), "refresh"));

    // A ticket with OAuth tokens in the WebView2 dialog, whose browser keeps its data under the
    // suite's data folder.
    const std::wstring origin = TestSiteOrigin();
    const std::wstring authority = L"127.0.0.1" + origin.substr(origin.rfind(L':'));
    ASSERT_TRUE(config.SetWebView2(authority, true));
    ASSERT_TRUE(host.GetSSOTicket(&host.ticketSink, nullptr,
                                  (L"https://" + authority + L"/" + FreshSiteName(L"direct")).c_str(), TRUE,
                                  TRUE, nullptr));
    // The first ticket is still in the sink, so the second one is awaited.
    ASSERT_TRUE(host.PumpUntil([&] { return host.ticketSink.tickets.size() > 1; }));
    ASSERT_EQ(host.ticketSink.tickets[1].result, static_cast<DWORD>(KXSSO_RESULT_SUCCESS));
    const std::wstring& viewXml = host.ticketSink.tickets[1].text;
    secrets.push_back(TicketElement(viewXml, L"ticket"));
    secrets.push_back(TicketElement(viewXml, L"accesstoken"));
    secrets.push_back(JsonMember(DecodeBase64(TicketElement(viewXml, L"oauthdata")), "refresh"));
  }
  const std::string traced = trace.Text();
  EXPECT_FALSE(traced.empty()) << "the module traced nothing: the check below would prove nothing";
  for (const std::wstring& secret : secrets) {
    // Stops an empty value from a failed extraction from being searched for. The fixed password
    // just passes with its 12 characters.
    ASSERT_GE(secret.size(), 12u) << "each secret is a long random text";
    for (const std::wstring& where : FindInRegistryAndFiles(secret, {folder, SuiteDataFolder()})) {
      ADD_FAILURE() << "a secret of " << secret.size() << " characters stands in the clear in "
                    << std::string(where.begin(), where.end());
    }
    const std::string narrow(secret.begin(), secret.end());
    EXPECT_EQ(traced.find(narrow), std::string::npos)
        << "a secret of " << secret.size() << " characters is in the trace";
  }
}

}  // namespace
}  // namespace kx::test
