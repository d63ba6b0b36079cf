// Mutated replies of the site's XML and URL interfaces through the clients' reply parsers, for
// every request type that has its own reply fields.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "fuzz/engine/fuzz_engine.h"
#include "siteapi/request/url_param.h"
#include "siteapi/request/xml_param.h"
#include "siteapi/url/rv_url_ctrl.h"
#include "siteapi/url/url_types.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::fuzz {
namespace {

// Both record classes inherit everything from their parameter class. They only give the run
// functions below a concrete type to create, fill through the parser and release.
class CFuzzXmlRecord final : public CXMLParam {};
class CFuzzUrlRecord final : public CURLParam {};

using namespace kx::siteapi;  // NOLINT(google-build-using-namespace): the reply-type constants

// Every type with reply fields of its own but 37, whose reply opens a page in the browser.
constexpr int kXmlTypes[] = {0, 8, 10, 14, 15, 19, 20, 22, 23, 26, 28, 30, 31, 32, 33, 34, 35, 38};
// Every reply form but the default settings, which go to the sibling module.
constexpr int kUrlTypes[] = {
    kPacketSiteVersionFile,   kPacketLoginTicket,   kPacketSiteStatus,       kPacketKxStart,
    kPacketJoinMeeting,       kPacketJoinOtherSite, kPacketRemoteAccessList, kPacketSupportQuery,
    kPacketEndMeeting,        kPacketJid,           kPacketSessionTicket,    kPacketJoinToken,
    kPacketJoinMeetingTicket, kPacketSiteName,      kPacketFeatureConfig,    kPacketResultOnly};

// Works on its own copy and maps one wchar_t at a time, so the length stays the same and the
// caller's text is unchanged. XmlRepliesTarget needs both forms of a reply: the original for the
// parser and the lower-case one for its own check.
std::wstring Lower(std::wstring text) {
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
  return text;
}

// Both targets share this list. Opening and closing tags are separate entries, so an input can get
// one without the other. The DOCTYPE names a loopback address, so a parser that did follow it
// would not leave the machine.
const std::vector<std::string> kReplyTokens = {"<serv:result>",
                                               "</serv:result>",
                                               "SUCCESS",
                                               "FAILURE",
                                               "<serv:exceptionID>",
                                               "</serv:exceptionID>",
                                               "030070",
                                               "030072",
                                               "000015",
                                               "<serv:subErrors>",
                                               "<serv:subError>",
                                               "</serv:subError>",
                                               "zapi.login_failed",
                                               "minimumlength: ",
                                               "<ep:session>",
                                               "</ep:session>",
                                               "<serv:bodyContent>",
                                               "</serv:bodyContent>",
                                               "xsi:type=\"x\"",
                                               "<Status>",
                                               "</Status>",
                                               "<ST>",
                                               "</ST>",
                                               "<![CDATA[",
                                               "]]>",
                                               "encoding=\"UTF-16\"",
                                               "encoding=\"GB2312\"",
                                               "<!DOCTYPE x SYSTEM \"http://127.0.0.1:1/x.dtd\">",
                                               "&#xFFFF;",
                                               "&lt;"};

// The run function keeps a reference to the client, so the client must outlive the returned
// target. XmlReplies gets this by declaring the client before the call to RunTarget.
CTarget XmlRepliesTarget(CRvXMLCtrl& client) {
  CTarget target;
  target.name = "xml_replies";
  target.tokens = kReplyTokens;
  target.nests = {{"<a>", "</a>"},
                  {"<serv:subErrors><serv:subError>", "</serv:subError></serv:subErrors>"},
                  {"<ep:session>", "</ep:session>"}};
  target.maxSize = 48 * 1024;
  target.run = [&client](const std::string& input) {
    const std::wstring reply = WideText(input);
    const std::wstring lower = Lower(reply);
    // Each input is parsed once per type, 18 times in all, so the same bytes meet the field
    // handling of each type.
    for (const int type : kXmlTypes) {
      auto* record = new CFuzzXmlRecord;
      // The test takes its own reference before the parser sees the record. The record is still
      // read after _ParseResp, so a reference the parser might take and give back must not be the
      // last one.
      record->AddRef();
      record->m_nPacketType = type;
      const int result = client._ParseResp(reply, record);
      // The check runs in one direction: a non-zero result needs the word "success" in some letter
      // case, or the digits 15 somewhere in the reply. A reply with FAILURE and 000015 may
      // therefore give non-zero, while one with FAILURE and 030070 alone may not. A zero result is
      // accepted for any text.
      const bool success = lower.find(L"success") != std::wstring::npos;
      const bool noRecord = reply.find(L"15") != std::wstring::npos;
      if (result != 0) KX_FUZZ_CHECK(success || noRecord, "a reply without success parsed as one");
      // The return value is dropped on purpose: the call only has to survive whatever the parse
      // left in the record, so it must come before Release.
      record->GetSubErrors();
      record->Release();
      // One client serves all types and inputs. Clearing it after each parse keeps a result from
      // depending on the reply before it.
      client.Clear();
    }
  };
  target.seeds = SeedFiles("xml_replies");
  // The loop variable is a non-const reference, so each string is moved out of the temporary
  // vector and not copied.
  for (std::string& file : SeedFiles("support_and_site_type_replies"))
    target.seeds.push_back(std::move(file));
  return target;
}

TEST(Fuzz, XmlReplies) {
  // SUCCEEDED also accepts S_FALSE, the answer when the thread already has such an apartment; that
  // case needs the closing CoUninitialize as well.
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    // The inner block destroys the client before CoUninitialize, so that COM objects it may hold
    // are released while the apartment still exists.
    CRvXMLCtrl client;
    RunTarget(XmlRepliesTarget(client));
  }
  ::CoUninitialize();
}

// As in the XML target, the client is held by reference and must outlive the target. Only the
// login-ticket type has its result checked here; the other types run just to show that the parser
// survives the input.
CTarget UrlRepliesTarget(CRvURLCtrl& client) {
  CTarget target;
  target.name = "url_replies";
  target.tokens = kReplyTokens;
  target.nests = {{"<a>", "</a>"}, {"<RAHostList>", "</RAHostList>"}};
  target.maxSize = 48 * 1024;
  target.run = [&client](const std::string& input) {
    const std::wstring reply = WideText(input);
    for (const int type : kUrlTypes) {
      auto* record = new CFuzzUrlRecord;
      record->AddRef();
      record->m_nPacketType = type;
      const int result = client._ParseResp(reply, record);
      // Unlike the XML check, this one looks for SUCCESS in capitals in the unchanged reply. A
      // login-ticket reply with only "success" and no 15 must therefore give zero.
      if (type == kPacketLoginTicket && result != 0)
        KX_FUZZ_CHECK(reply.find(L"SUCCESS") != std::wstring::npos || reply.find(L"15") != std::wstring::npos,
                      "a login-ticket reply without success parsed as one");
      // The record is new for each type, so a ticket found here can only come from this parse. A
      // reply that breaks off after its ticket must not leave it behind together with a zero
      // result.
      if (type == kPacketLoginTicket && result == 0)
        KX_FUZZ_CHECK(record->m_strTicket.empty(), "a failed login-ticket reply gave a ticket");
      record->Release();
    }
  };
  target.seeds = SeedFiles("url_replies");
  return target;
}

TEST(Fuzz, UrlReplies) {
  ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    CRvURLCtrl client;
    RunTarget(UrlRepliesTarget(client));
  }
  ::CoUninitialize();
}

}  // namespace
}  // namespace kx::fuzz
