#include "foundation/trace/trace.h"

#include <gtest/gtest.h>

#include "support/debug_output.h"
#include "support/fixtures.h"

namespace {

using kx::test::CDebugOutputCapture;
using kx::test::CTraceFile;

TEST(Trace, EntryAndExitLinesCarryTheNamedValues) {
  CTraceFile file;
  {
    int nCount = 3;
    const wchar_t* lpszSiteUrl = L"https://localhost:8443/acme";
    KX_SCOPE("CFoo::Bar", KX_VAR(nCount), KX_VAR(lpszSiteUrl));
  }
  EXPECT_EQ(file.Text(), "--> CFoo::Bar nCount=3,lpszSiteUrl=https://localhost:8443/acme,\n<-- CFoo::Bar \n");
  auto records = file.Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].substr(0, 6), "2|ROZ|");
}
}  // namespace
