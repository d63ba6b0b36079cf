#include "result_names.h"

#include <kxsso/kxsso.h>

namespace kxhost {
namespace {

struct Name {
  long long code;
  const wchar_t* text;
};

constexpr Name kResults[] = {
    {KXSSO_RESULT_SUCCESS, L"success"},
    {KXSSO_RESULT_NETWORK_ERROR, L"page, navigation or network error"},
    {KXSSO_RESULT_NOT_SUPPORTED, L"the site does not support single sign-on"},
    {KXSSO_RESULT_CANCELLED, L"cancelled"},
    {KXSSO_RESULT_UNAUTHORIZED, L"the login page answered HTTP 401"},
    {KXSSO_RESULT_THIRD_PARTY_CLOSED, L"the user closed the identity-provider login"},
};

constexpr Name kSiteTypeResults[] = {
    {KXSSO_RESULT_SITE_TYPE_READ, L"reply read"},
    {KXSSO_RESULT_SITE_TYPE_UNREADABLE, L"reply not readable"},
};

constexpr Name kSiteTypes[] = {
    {KXSSO_SITE_TYPE_NONE, L"none given"},
    {KXSSO_SITE_TYPE_IDENTITY_SERVICE, L"identity-service site"},
    {KXSSO_SITE_TYPE_SSO, L"single-sign-on site"},
    {KXSSO_SITE_TYPE_NON_SSO, L"site without single sign-on"},
    {KXSSO_SITE_TYPE_UNSUCCESSFUL, L"the site's answer was not a success"},
};

template <size_t N>
std::wstring Describe(long long code, const Name (&names)[N]) {
  std::wstring text = std::to_wstring(code) + L" (";
  const wchar_t* name = L"unknown";
  for (const Name& entry : names) {
    if (entry.code == code) name = entry.text;
  }
  return text + name + L")";
}

}  // namespace

std::wstring ResultText(DWORD result) { return Describe(result, kResults); }

std::wstring SiteTypeResultText(DWORD result) { return Describe(result, kSiteTypeResults); }

std::wstring SiteTypeText(int siteType) { return Describe(siteType, kSiteTypes); }

}  // namespace kxhost
