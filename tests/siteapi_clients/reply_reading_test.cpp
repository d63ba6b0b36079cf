// How the clients read failure replies: the normalised error numbers and the sub-errors.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "siteapi/xml/rv_xml_ctrl.h"

namespace kx::test {
namespace {

// A reply of the site with that top exception id and sub-errors.
std::wstring FailureReply(const std::wstring& topId, const std::wstring& subErrors) {
  return L"<?xml version=\"1.0\"?><serv:message "
         L"xmlns:serv=\"http://www.tavro.example/schemas/2002/06/service\">"
         L"<serv:header><serv:response><serv:result>FAILURE</serv:result><serv:reason>No</serv:reason>"
         L"<serv:exceptionID>" +
         topId + L"</serv:exceptionID><serv:subErrors>" + subErrors +
         L"</serv:subErrors></serv:response></serv:header><serv:body><serv:bodyContent/></serv:body></"
         L"serv:message>";
}

std::wstring SubError(const std::wstring& id, const std::wstring& reason = L"") {
  return L"<serv:subError><serv:exceptionID>" + id + L"</serv:exceptionID>" +
         (reason.empty() ? L"" : L"<serv:reason>" + reason + L"</serv:reason>") + L"</serv:subError>";
}

class CTestRecord : public CXMLParam {
 public:
  ~CTestRecord() override = default;
};

TEST(ReplyReadingTest, NotSignedInIsNarrowedBySubErrors) {
  struct Case {
    const char* name;
    std::wstring top;
    std::wstring subErrors;
    int nErrorCode;
    unsigned firstSubId;  // of the first sub-error as read
    int firstSubValue;
  };
  const Case cases[] = {
      {"login failed", L"030070", SubError(L"zapi.login_failed"), 30001, 0, 0},
      {"password expired", L"030072", SubError(L"ZAPI.LOGIN_FAILED_PASSWORD_HAS_EXPIRED"), 30031, 0, 0},
      {"minimum length", L"030070", SubError(L"zapi.user_password_break_security_rule", L"minimumlength: 8 "),
       30070, 19003, 8},
      {"reused password", L"030070",
       SubError(L"zapi.user_password_break_security_rule", L"reuselastpasswords"), 30034, 10030, 0},
      {"unknown sub-error", L"030070", SubError(L"zapi.other"), 30001, 0, 0},
      {"other top id stays", L"030005", SubError(L"zapi.login_failed"), 30005, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRvXMLCtrl client;
    auto* pRecord = new CTestRecord;
    pRecord->AddRef();
    pRecord->m_nPacketType = 10;
    CXML xml;
    ASSERT_TRUE(xml.LoadXML(FailureReply(c.top, c.subErrors).c_str()));
    EXPECT_EQ(client.CheckResult(xml, pRecord, 10), 0);
    EXPECT_EQ(pRecord->GetErrorCode(), c.nErrorCode);
    EXPECT_EQ(pRecord->m_strReason, L"No");
    ASSERT_EQ(pRecord->GetSubErrors().size(), 1u);
    if (c.firstSubId) {
      EXPECT_EQ(pRecord->GetSubErrors()[0]->m_nExceptionId, c.firstSubId);
      EXPECT_EQ(pRecord->GetSubErrors()[0]->m_nValue, c.firstSubValue);
    }
    pRecord->Release();
  }
}

TEST(ReplyReadingTest, NoRecordFoundCountsAsSuccess) {
  CRvXMLCtrl client;
  auto* pRecord = new CTestRecord;
  pRecord->AddRef();
  CXML xml;
  ASSERT_TRUE(xml.LoadXML(FailureReply(L"000015", L"").c_str()));
  EXPECT_EQ(client.CheckResult(xml, pRecord, 10), 1);
  EXPECT_EQ(pRecord->GetErrorCode(), 15);
  pRecord->Release();
}

}  // namespace
}  // namespace kx::test
