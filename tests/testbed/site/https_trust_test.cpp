// The test site as WinINet in this Wine prefix sees it: the site's certificate is trusted under
// each loopback name it carries, and a certificate that the prefix does not know is refused.
// ./dev starts the site and exports its origins in KX_SITE_URL and KX_UNTRUSTED_SITE_URL.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <wininet.h>

#include <memory>
#include <string>

namespace kx::test {
namespace {

constexpr wchar_t kUserAgent[] = L"kx-tests-testbed-site";
// The no-cache flags make WinINet go to the server on each fetch. Without them a cached page could
// pass for a fresh answer, and the request log would lack the entry a test looks for.
// INTERNET_FLAG_NO_UI keeps a failed request from opening a dialog.
constexpr DWORD kRequestFlags = INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
constexpr size_t kReadChunk = 4096;

// HINTERNET is a plain void pointer, so unique_ptr<void> can own it. The deleter is not called for
// null, so a failed open needs no special case.
struct InternetHandleClose {
  void operator()(HINTERNET handle) const { ::InternetCloseHandle(handle); }
};
using CInternetHandle = std::unique_ptr<void, InternetHandleClose>;

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  // The call returns 0 for an unset variable and, when the buffer is too small, the size needed.
  // Unset, empty and over 1023 characters therefore all come back as an empty string.
  return length > 0 && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

// A new GUID per call, so a log search for it cannot match an earlier request. The text with its
// braces is 38 characters and a terminator, which fits the 40.
std::wstring NewMark() {
  GUID guid{};
  EXPECT_EQ(::CoCreateGuid(&guid), S_OK);
  wchar_t text[40] = {};
  ::StringFromGUID2(guid, text, ARRAYSIZE(text));
  return text;
}

// Narrows by dropping the high bits, so it is right only for ASCII input such as host names, GUID
// text and the user agent.
std::string Ascii(const std::wstring& text) {
  std::string ascii;
  for (wchar_t ch : text) ascii.push_back(static_cast<char>(ch));
  return ascii;
}

// An HTTP error status still leaves error at ERROR_SUCCESS. A status of 0 goes with a request that
// got no answer.
struct CFetch {
  DWORD error = ERROR_SUCCESS;  // of HttpSendRequest, or of the step before it
  DWORD status = 0;
  std::string body;
};

// One GET with WinINet's certificate checks as they are by default, apart from the security
// flags named in ignore. extraHeaders: "Name: value" lines, each ended by CR LF.
CFetch Fetch(const std::wstring& url, DWORD ignore = 0, const std::wstring& extraHeaders = L"") {
  CFetch result;
  wchar_t host[256] = {};
  wchar_t path[2048] = {};
  wchar_t extra[2048] = {};
  URL_COMPONENTSW parts{};
  // InternetCrackUrlW needs the structure size and, for each part to be copied out, a buffer with
  // its length in characters.
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = ARRAYSIZE(host);
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = ARRAYSIZE(path);
  parts.lpszExtraInfo = extra;
  parts.dwExtraInfoLength = ARRAYSIZE(extra);
  if (!::InternetCrackUrlW(url.c_str(), 0, 0, &parts)) {
    result.error = ::GetLastError();
    return result;
  }
  // Each handle is opened from the one before, and a null passes down to the single check on
  // request. Destruction runs in reverse, so the request closes before its connection and session.
  CInternetHandle session(::InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  CInternetHandle connection(session ? ::InternetConnectW(session.get(), host, parts.nPort, nullptr, nullptr,
                                                          INTERNET_SERVICE_HTTP, 0, 0)
                                     : nullptr);
  // Cracking splits the query from the path, so they are joined again: "/_kx/requests" and
  // "?origin=untrusted" give the object to request.
  std::wstring object = std::wstring(path) + extra;
  CInternetHandle request(connection ? ::HttpOpenRequestW(connection.get(), L"GET", object.c_str(), nullptr,
                                                          nullptr, nullptr, kRequestFlags, 0)
                                     : nullptr);
  if (!request) {
    result.error = ::GetLastError();
    return result;
  }
  if (ignore) {
    DWORD flags = 0;
    DWORD size = sizeof(flags);
    ::InternetQueryOptionW(request.get(), INTERNET_OPTION_SECURITY_FLAGS, &flags, &size);
    // Added to the flags just read, so those already set on the request stay. This has to happen
    // before the send, where the certificate is checked.
    flags |= ignore;
    ::InternetSetOptionW(request.get(), INTERNET_OPTION_SECURITY_FLAGS, &flags, sizeof(flags));
  }
  // The session is synchronous, so a refused certificate shows up here as a failure, with status
  // still 0 and body empty.
  if (!::HttpSendRequestW(request.get(), extraHeaders.empty() ? nullptr : extraHeaders.c_str(),
                          static_cast<DWORD>(extraHeaders.size()), nullptr, 0)) {
    result.error = ::GetLastError();
    return result;
  }
  DWORD size = sizeof(result.status);
  ::HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &result.status, &size,
                   nullptr);
  char chunk[kReadChunk];
  DWORD read = 0;
  // A successful read of zero bytes marks the end of the body. The chunk is not terminated, hence
  // the append by count.
  while (::InternetReadFile(request.get(), chunk, sizeof(chunk), &read) && read > 0)
    result.body.append(chunk, read);
  return result;
}

// The origin with its host replaced, port kept.
std::wstring WithHost(const std::wstring& origin, const std::wstring& host) {
  size_t port = origin.rfind(L':');
  return L"https://" + host + origin.substr(port);
}

class TestSite : public testing::Test {
 protected:
  // A fatal failure in SetUp makes googletest skip the test body, so no test fetches from an empty
  // origin.
  void SetUp() override {
    ASSERT_FALSE(m_site.empty())
        << "KX_SITE_URL is not set: run the tests through ./dev, which starts the test site";
    ASSERT_FALSE(m_untrusted.empty()) << "KX_UNTRUSTED_SITE_URL is not set: run the tests through ./dev";
  }

  const std::wstring m_site = Environment(L"KX_SITE_URL");
  const std::wstring m_untrusted = Environment(L"KX_UNTRUSTED_SITE_URL");
};

TEST_F(TestSite, WinInetTrustsTheSiteUnderEveryLoopbackName) {
  for (const wchar_t* host : {L"localhost", L"127.0.0.1", L"127.0.0.2"}) {
    SCOPED_TRACE(testing::Message() << Ascii(host));
    CFetch page = Fetch(WithHost(m_site, host) + L"/acme");
    EXPECT_EQ(page.error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(page.status, static_cast<DWORD>(HTTP_STATUS_OK));
    EXPECT_NE(page.body.find("<title>acme meetings</title>"), std::string::npos) << page.body;
  }
}

TEST_F(TestSite, TheSiteRecordsTheRequestThatWinInetSent) {
  std::wstring mark = NewMark();
  CFetch page = Fetch(m_site + L"/dispatcher/FederatedSSO.do?siteurl=direct&TYPE=KX&LO=en_US&OS=vista", 0,
                      L"trackingID: " + mark + L"\r\n");
  ASSERT_EQ(page.status, static_cast<DWORD>(HTTP_STATUS_OK));
  EXPECT_NE(page.body.find("<title>Single Sign On for Morvane</title>"), std::string::npos) << page.body;

  CFetch log = Fetch(m_site + L"/_kx/requests?site=direct&path=/dispatcher/FederatedSSO.do");
  ASSERT_EQ(log.status, static_cast<DWORD>(HTTP_STATUS_OK));
  // The header went out as trackingID, but the log is searched for the name in lower case; the
  // value must match exactly.
  EXPECT_NE(log.body.find("\"trackingid\":\"" + Ascii(mark) + "\""), std::string::npos) << log.body;
  EXPECT_NE(log.body.find(std::string("\"user-agent\":\"") + Ascii(kUserAgent) + "\""), std::string::npos);
}

TEST_F(TestSite, WinInetRefusesACertificateThatThePrefixDoesNotTrust) {
  std::wstring mark = NewMark();
  // Only this request carries the mark, which tells it apart from the accepted one to the same
  // path below.
  CFetch refused = Fetch(m_untrusted + L"/acme", 0, L"trackingID: " + mark + L"\r\n");
  EXPECT_EQ(refused.error, static_cast<DWORD>(ERROR_INTERNET_INVALID_CA));
  EXPECT_EQ(refused.status, 0u);

  // Only the trust was missing: with that one check off, the same server answers.
  CFetch accepted = Fetch(m_untrusted + L"/acme", SECURITY_FLAG_IGNORE_UNKNOWN_CA);
  EXPECT_EQ(accepted.error, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(accepted.status, static_cast<DWORD>(HTTP_STATUS_OK));

  // The log of the untrusted origin is read through the trusted site, so this fetch needs no
  // ignored check.
  CFetch log = Fetch(m_site + L"/_kx/requests?origin=untrusted");
  ASSERT_EQ(log.status, static_cast<DWORD>(HTTP_STATUS_OK));
  // Finding the accepted request shows that the log covers this origin, which gives meaning to the
  // missing mark checked next.
  EXPECT_NE(log.body.find("\"path\":\"/acme\""), std::string::npos) << "the accepted request arrived";
  EXPECT_EQ(log.body.find(Ascii(mark)), std::string::npos) << "the refused request never reached the server";
}

}  // namespace
}  // namespace kx::test
