// The test site's control interface (its JSON requests under /_kx/ on KX_SITE_URL), over WinHTTP
// with the certificate checked as the prefix trusts it.
#pragma once

#include <windows.h>

#include <string>

namespace kx::test {

// Sends METHOD PATH with a JSON body; the HTTP status, or 0 when no reply came. The reply's body
// goes to *reply when it is given.
DWORD SiteControl(const wchar_t* method, const std::wstring& path, const std::string& json,
                  std::string* reply = nullptr);

// Has the outside provider NAME (Google, Office365, Facebook) sign USER in by itself ("" for none)
// while it lives.
class CProviderSignIn {
 public:
  CProviderSignIn(std::wstring provider, const std::string& user);
  ~CProviderSignIn();
  CProviderSignIn(const CProviderSignIn&) = delete;
  CProviderSignIn& operator=(const CProviderSignIn&) = delete;
  bool Set() const { return m_set; }

 private:
  std::wstring m_provider;
  bool m_set = false;
};

// Runs the testbed's token seeding tool (another plug-in of the suite storing a user's tokens);
// its exit code, or -1 when it could not run.
int RunSeedTool(const std::wstring& arguments);

// Forgets the signed-in site and turns the suite's OAuth switch off again when it goes.
class CSignedInSiteReset {
 public:
  CSignedInSiteReset() = default;
  ~CSignedInSiteReset();
  CSignedInSiteReset(const CSignedInSiteReset&) = delete;
  CSignedInSiteReset& operator=(const CSignedInSiteReset&) = delete;
};

}  // namespace kx::test
