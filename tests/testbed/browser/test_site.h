// The origins of the test site that ./dev starts (KX_SITE_URL, KX_UNTRUSTED_SITE_URL), and the
// way into its federated login.
#pragma once

#include <windows.h>

#include <string>

namespace kx::test {

inline std::wstring SiteOrigin(const wchar_t* variable) {
  wchar_t value[512];
  DWORD length = ::GetEnvironmentVariableW(variable, value, ARRAYSIZE(value));
  return length && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

inline std::wstring FederatedLoginUrl(const std::wstring& origin) {
  return origin + L"/dispatcher/FederatedSSO.do?siteurl=acme&TYPE=KX&LO=en_US&OS=vista";
}

inline constexpr wchar_t kIdentityProviderTitle[] = L"Sign in - Identity provider";
inline constexpr wchar_t kFinalPageTitle[] = L"Single Sign On for Morvane";
inline constexpr wchar_t kUser[] = L"alice";
inline constexpr wchar_t kPassword[] = L"alice-pass-1";

}  // namespace kx::test
