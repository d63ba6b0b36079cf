// How the support query's outcome becomes the host's result: the status table and the reply rules.
#include "signin/login/support_result.h"

#include <gtest/gtest.h>

#include "kxsso/kxsso.h"

namespace {

using kx::signin::SupportFailureResult;
using kx::signin::SupportReplyResult;

TEST(SupportResult, FailedQueriesByStatus) {
  struct Case {
    int status;
    DWORD expected;
  };
  const Case cases[] = {
      {0, KXSSO_RESULT_NETWORK_ERROR},  // no exchange: timed out, or no token could be had
      {400, KXSSO_RESULT_NOT_SUPPORTED},   {404, KXSSO_RESULT_NOT_SUPPORTED},
      {401, KXSSO_RESULT_NOT_SUPPORTED},   {500, KXSSO_RESULT_NOT_SUPPORTED},
      {12000, KXSSO_RESULT_NOT_SUPPORTED}, {12001, KXSSO_RESULT_NETWORK_ERROR},
      {12002, KXSSO_RESULT_NETWORK_ERROR}, {12005, KXSSO_RESULT_NETWORK_ERROR},
      {12007, KXSSO_RESULT_NETWORK_ERROR}, {12029, KXSSO_RESULT_NETWORK_ERROR},
      {12152, KXSSO_RESULT_NETWORK_ERROR},
  };
  for (const Case& c : cases) EXPECT_EQ(SupportFailureResult(c.status), c.expected) << c.status;
}

TEST(SupportResult, RepliesThatSaySupported) {
  struct Case {
    const wchar_t* reply;
    DWORD expected;
  };
  const Case cases[] = {
      {L"<ssoconfig><status>SUCCESS</status><supportsso>1</supportsso></ssoconfig>", KXSSO_RESULT_SUCCESS},
      {L"<ssoconfig><status>sUcCeSs and more</status><supportsso> 1</supportsso></ssoconfig>",
       KXSSO_RESULT_SUCCESS},
      {L"<r><ssoconfig><status>SUCCESS</status></ssoconfig><x><supportsso>1</supportsso></x></r>",
       KXSSO_RESULT_SUCCESS},
      {L"<ssoconfig><status>SUCCES</status><supportsso>1</supportsso></ssoconfig>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"<ssoconfig><status>FAILURE</status><supportsso>1</supportsso></ssoconfig>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"<ssoconfig><status>SUCCESS</status><supportsso>2</supportsso></ssoconfig>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"<ssoconfig><status>SUCCESS</status></ssoconfig>", KXSSO_RESULT_NOT_SUPPORTED},
      {L"<ssoconfig><x><status>SUCCESS</status></x><supportsso>1</supportsso></ssoconfig>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"<ssoconfig><status>SUCCESS</status><status>SUCCESS</status><supportsso>1</supportsso></ssoconfig>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"<a><ssoconfig><status>SUCCESS</status></ssoconfig><ssoconfig/><supportsso>1</supportsso></a>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"<ssoconfig><status>SUCCESS</status><supportsso>1</supportsso><supportsso>1</supportsso></ssoconfig>",
       KXSSO_RESULT_NOT_SUPPORTED},
      {L"supportsso=1", KXSSO_RESULT_NOT_SUPPORTED},
      {L"", KXSSO_RESULT_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SupportReplyResult(c.reply), c.expected) << std::string(c.reply, c.reply + wcslen(c.reply));
  }
}

}  // namespace
