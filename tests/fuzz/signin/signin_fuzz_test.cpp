// Mutated inputs for the sign-in logic's readers: the support and site-type replies, the field
// script's result and the final page's fields, and the cached ticket in the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <memory>
#include <string>

#include "foundation/system/registry.h"
#include "foundation/text/conversions.h"
#include "foundation/xml/leading_number.h"
#include "fuzz/engine/fuzz_engine.h"
#include "fuzz_login_page.h"
#include "kxsso/kxsso.h"
#include "network/credentials/sso_ticket_store.h"
#include "signin/dialogs/webview2/script_result.h"
#include "signin/login/login_url_text.h"
#include "signin/login/support_result.h"
#include "signin/manager/sso_mgr.h"
#include "siteapi/url/query_value.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::fuzz {
namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
constexpr wchar_t kLogonKey[] = L"Software\\Tavro\\Plugins\\Logon";
const wchar_t* const kTicketValues[] = {L"XMLTICKETCRYPTV2", L"XMLTICKETCRYPT", L"XMLTICKET", L"TICKETCOUNT",
                                        L"SaveTime"};

std::wstring Lower(std::wstring text) {
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
  return text;
}

const std::vector<std::string> kXmlTokens = {"<ssoconfig>",
                                             "</ssoconfig>",
                                             "<status>",
                                             "</status>",
                                             "<supportsso>",
                                             "</supportsso>",
                                             "SUCCESS",
                                             "success",
                                             "<serv:result>",
                                             "</serv:result>",
                                             "<ep:siteType>",
                                             "</ep:siteType>",
                                             "<?xml version=\"1.0\"?>",
                                             "encoding=\"UTF-16\"",
                                             "encoding=\"ISO-8859-1\"",
                                             "<!DOCTYPE a [<!ENTITY e \"x\">]>",
                                             "&e;",
                                             "xmlns:ep=\"e\""};

CTarget SupportAndSiteTypeTarget(CKXSSOMgr& manager) {
  CTarget target;
  target.name = "support_and_site_type_replies";
  target.tokens = kXmlTokens;
  target.nests = {{"<a>", "</a>"}, {"<ssoconfig>", "</ssoconfig>"}};
  target.run = [&manager](const std::string& input) {
    const std::wstring reply = WideText(input);
    const DWORD support = kx::signin::SupportReplyResult(reply);
    KX_FUZZ_CHECK(support == KXSSO_RESULT_SUCCESS || support == KXSSO_RESULT_NOT_SUPPORTED,
                  "the support query gave another result");
    if (support == KXSSO_RESULT_SUCCESS) {
      const std::wstring lower = Lower(reply);
      KX_FUZZ_CHECK(
          lower.find(L"success") != std::wstring::npos && reply.find(L"supportsso") != std::wstring::npos,
          "single sign-on supported without the reply saying so");
    }

    // The site-type reply as the manager receives it from its client: the text is the receiver's.
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SiteAuthType");
    auto text = std::make_unique<wchar_t[]>(reply.size() + 1);
    std::copy(reply.begin(), reply.end(), text.get());
    text[reply.size()] = L'\0';
    manager.OnXMLResponse(MAKELONG(1, CRvXMLCtrl::kSiteTypeQuery), reinterpret_cast<LPARAM>(text.release()));
    DWORD siteType = 0xDEAD;
    KX_FUZZ_CHECK(GetRegDWORD(HKEY_CURRENT_USER, kPluginsKey, L"SiteAuthType", &siteType),
                  "the site type was not stored");
    if (reply.find(L'<') == std::wstring::npos)
      KX_FUZZ_CHECK(siteType == KXSSO_SITE_TYPE_NONE, "a reply that is no XML gave a site type");
    if (reply.find(L"SUCCESS") == std::wstring::npos && reply.find(L'<') != std::wstring::npos)
      KX_FUZZ_CHECK(siteType == KXSSO_SITE_TYPE_NONE || siteType == KXSSO_SITE_TYPE_UNSUCCESSFUL,
                    "a site type without a successful result");
  };
  target.seeds = SeedFiles("support_and_site_type_replies");
  return target;
}

TEST(Fuzz, SupportAndSiteTypeReplies) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    CKXSSOMgr manager;
    RunTarget(SupportAndSiteTypeTarget(manager));
  }
  ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPluginsKey, L"SiteAuthType");
  ::CoUninitialize();
}

void ClearTicketValues() {
  for (const wchar_t* name : kTicketValues) ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kLogonKey, name);
}

// The script's result, then the final page's handlers over the fields it gave. The page's title is
// the input's first line for the page protocol's sake; the rest is the JSON text.
CTarget LoginPageScriptTarget() {
  CTarget target;
  target.name = "login_page_script";
  target.tokens = {"\"result\"",
                   "\"ticket\"",
                   "\"accessToken\"",
                   "\"refreshToken\"",
                   "\"expires_in\"",
                   "\"errorcode\"",
                   "\"username\"",
                   "\"sitefullurl\"",
                   "\"1\"",
                   "\"0\"",
                   "\"\\u0000\"",
                   "\"\\ud83d\\ude00\"",
                   "\"\\udc00\"",
                   "1e999",
                   "[",
                   "{",
                   "null",
                   "true"};
  target.nests = {{"[", "]"}, {"{\"a\":", "}"}, {"{\"result\":", "}"}};
  target.run = [](const std::string& input) {
    const std::wstring json = WideText(input);
    std::map<std::string, std::string> fields = {{"kept", "yes"}};
    LONG errorCode = -77;
    const bool parsed = kx::signin::ParseScriptResult(json.c_str(), fields, errorCode);
    if (!parsed) {
      KX_FUZZ_CHECK(fields.size() == 1 && fields.count("kept") == 1 && errorCode == -77,
                    "a result that did not parse changed the fields");
      return;
    }
    KX_FUZZ_CHECK(fields.count("errorcode") == 1 || errorCode == -77, "an error code without its member");

    ClearTicketValues();
    for (const int handler : {0, 1, 2}) {
      const auto page = std::make_shared<CFuzzLoginPage>();
      page->m_strServer = L"fuzz.tavro.example";
      page->m_strSiteName = L"fuzz";
      for (const auto& [name, value] : fields)
        page->m_fields[Utf8ToWide(name.c_str())] = Utf8ToWide(value.c_str());
      page->m_title = L"Single Sign On for Morvane";
      const BOOL consumed = handler == 0   ? page->OnTavroReturn()
                            : handler == 1 ? page->OnZJReturn()
                                           : page->OnThirdPartyLoginReturn();
      const auto result = page->m_fields.find(L"result");
      if (!consumed)
        KX_FUZZ_CHECK(
            result != page->m_fields.end() && kx::xml::ReadLeadingInt32(result->second.c_str()) != 1,
            "a final page with result 1 was not consumed");
      if (consumed && result != page->m_fields.end() &&
          kx::xml::ReadLeadingInt32(result->second.c_str()) == 1) {
        // The ticket XML that a successful page gives must be XML that names the site.
        const std::wstring xml = page->m_strTicketXML.GetString();
        KX_FUZZ_CHECK(xml.find(L"<dns>fuzz.tavro.example</dns>") != std::wstring::npos,
                      "the captured ticket does not name its server");
      }
    }
    ClearTicketValues();
  };
  target.seeds = SeedFiles("login_page_script");
  return target;
}

TEST(Fuzz, LoginPageScript) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  ClearTicketValues();
  RunTarget(LoginPageScriptTarget());
  ClearTicketValues();
  ::CoUninitialize();
}

// The cached ticket's values as written by earlier sign-ins, another module or damage. The first
// byte chooses what the rest becomes:
//   0  the ticket XML, stored protected, saved a moment ago
//   1  the save time's value as stored (type from the next byte), beside a valid ticket
//   2  the ticket count's value as stored, likewise
//   3  the newest protected form's value as stored, likewise
//   4  the clear form of older builds, likewise
//   5  the older protected form's value as stored, likewise

constexpr wchar_t kSiteUrl[] = L"https://fuzz.tavro.example/fuzz";

void WriteRaw(const wchar_t* name, DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kLogonKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    throw CCheckFailure("the login key cannot be made");
  ::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
  ::RegCloseKey(key);
}

__int64 Now() {
  __int64 now = 0;
  CSSOLoginCommon::GetCurrentTimeAsGMTTimeStamp(&now);
  return now;
}

void StoreValidTicket(bool withSaveTime) {
  setSSOTicket(
      L"<SSO_KX><ticket>T</ticket><timetolive>3600</timetolive><siteurl>fuzz</siteurl>"
      L"<dns>fuzz.tavro.example</dns></SSO_KX>");
  SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 1);
  if (withSaveTime)
    SetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", std::to_wstring(Now() - 5).c_str());
}

CTarget StoredTicketTarget() {
  CTarget target;
  target.name = "stored_ticket";
  const std::string ticket =
      "<SSO_KX>\t\t<ticket>T-fuzz</ticket>\t\t<timetolive>3600</timetolive>\t\t<createtime>1767052800</"
      "createtime>"
      "\t\t<userid>7</userid>\t\t<username>alice</username>\t\t<siteurl>fuzz</siteurl>\t\t<languageid>1</"
      "languageid>"
      "\t\t<oauthdata>eyJhIjoxfQAA</oauthdata><dns>fuzz.tavro.example</dns></SSO_KX>";
  const std::string recent = std::to_string(Now() - 60);
  target.seeds = {std::string(1, '\0') + ticket,
                  std::string("\1\0", 2) + recent,
                  std::string("\1\0", 2) + recent + std::string("\0\0", 2),
                  std::string("\2\4", 2) + std::string("\x01\x00\x00\x00", 4),
                  std::string("\3\0", 2) + "AQAAANCMnd8BFdERjHoAwE/Cl+s=",
                  std::string("\4\0", 2) + ticket,
                  std::string("\5\2", 2) + "garbage"};
  target.tokens = {"<timetolive>", "</timetolive>", "<dns>",
                   "</dns>",       "<siteurl>",     "</siteurl>",
                   "2147483647",   "-2147483648",   "9223372036854775807"};
  target.nests = {{"<a>", "</a>"}};
  target.maxSize = 16 * 1024;
  target.run = [](const std::string& input) {
    ClearTicketValues();
    if (input.empty()) return;
    const auto mode = static_cast<unsigned char>(input[0]) % 6;
    const std::string rest = input.substr(1);
    const CRegistryValue value = RegistryValueOf(rest);
    const DWORD type = value.type;
    const std::string& data = value.data;
    const std::wstring stored = WideText(rest);
    switch (mode) {
      case 0:
        setSSOTicket(stored.c_str());
        SetRegDWORD(HKEY_CURRENT_USER, kLogonKey, L"TICKETCOUNT", 1);
        SetRegString(HKEY_CURRENT_USER, kLogonKey, L"SaveTime", std::to_wstring(Now() - 5).c_str());
        break;
      case 1:
        StoreValidTicket(false);
        WriteRaw(L"SaveTime", type, data);
        break;
      case 2:
        StoreValidTicket(true);
        WriteRaw(L"TICKETCOUNT", type, data);
        break;
      case 3:
        WriteRaw(L"XMLTICKETCRYPTV2", type, data);
        break;
      case 4:
        WriteRaw(L"XMLTICKET", type, data);
        break;
      default:
        WriteRaw(L"XMLTICKETCRYPT", type, data);
        break;
    }
    if (mode == 0 && !stored.empty()) {
      bool plain = true;
      for (const wchar_t ch : stored) plain &= ch < 0xD800 || ch > 0xDFFF;
      CStringEx back;
      KX_FUZZ_CHECK(getSSOTicket(back), "a stored ticket did not read back");
      if (plain) KX_FUZZ_CHECK(stored == back.GetString(), "the ticket read back changed");
    }
    const auto page = std::make_shared<CFuzzLoginPage>();
    const BOOL valid = page->GetValidTicket(kSiteUrl, false);
    // A valid ticket saved a minute ago, its save time a plain decimal text, is still valid.
    const std::string digits = value.text.substr(0, value.text.find('\0'));
    if (mode == 1 && type == REG_SZ && value.utf16 && !digits.empty() &&
        digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 12) {
      const __int64 saved = std::stoll(digits);
      if (saved <= Now() && saved >= Now() - 3000)
        KX_FUZZ_CHECK(valid, "a ticket within its time was not valid");
    }
    if (valid) {
      const std::wstring xml = page->m_strTicketXML.GetString();
      KX_FUZZ_CHECK(xml.find(L"fuzz.tavro.example") != std::wstring::npos,
                    "a ticket of another server is valid");
    } else {
      KX_FUZZ_CHECK(page->m_strTicketXML.GetLength() == 0, "an invalid ticket was kept");
    }
    page->GetValidTicket(L"https://other.tavro.example/other", true);
    page->GetValidTicket(nullptr, false);
  };
  return target;
}

TEST(Fuzz, StoredTicket) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  ClearTicketValues();
  RunTarget(StoredTicketTarget());
  ClearTicketValues();
  ::CoUninitialize();
}

// The addresses that final pages come from, and the texts that go into login URLs.
CTarget LoginUrlsTarget() {
  CTarget target;
  target.name = "login_urls";
  target.seeds = {"https://localhost:8443/dispatcher/done?x=1",
                  "HTTPS://IDP.tavro.example:444/idp/login#f",
                  "https://user:pw@evil.example@localhost:8443/",
                  "https://localhost:8443\\@evil.example/",
                  "http://localhost:8443/",
                  "https://[::1]:8443/x",
                  "https://a b/",
                  "acme site&x=1;y#z%"};
  target.tokens = {"https://", "@", "\\", "/", "?", "#", ":", "%40", "%2F", " ", "\t", "[", "]"};
  target.run = [](const std::string& input) {
    const std::wstring url = WideText(input);
    const std::wstring authority = kx::signin::HttpsAuthority(url.c_str()).GetString();
    if (!authority.empty()) {
      KX_FUZZ_CHECK(Lower(url).rfind(L"https://", 0) == 0, "an authority of a URL that is not https");
      KX_FUZZ_CHECK(authority.find_first_of(L"@\\/?#") == std::wstring::npos,
                    "an authority that goes elsewhere");
      KX_FUZZ_CHECK(url.find(authority) != std::wstring::npos ||
                        Lower(url).find(Lower(authority)) != std::wstring::npos,
                    "an authority that the URL does not hold");
    }
    if (kx::signin::IsUsableLoginHost(CStringEx(url.c_str())))
      KX_FUZZ_CHECK(url.find_first_of(L"@\\/?# \t\r\n") == std::wstring::npos,
                    "a login host that moves the URL");
    const std::wstring escaped = kx::siteapi::EscapeQueryValue(url);
    KX_FUZZ_CHECK(escaped.find_first_of(L"&#+=; \t\r\n") == std::wstring::npos,
                  "a query value that ends early");
  };
  return target;
}

TEST(Fuzz, LoginUrls) { RunTarget(LoginUrlsTarget()); }

}  // namespace
}  // namespace kx::fuzz
