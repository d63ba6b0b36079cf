// The dialog over the WebView2 stand-in, which runs the pages and the field script in Chromium.
#include <gtest/gtest.h>

#include "signin/dialogs/webview2/dialog_fixture.h"

namespace {

using kx::test::PumpUntil;

class WebViewLoginDlgInBrowser : public kx::test::CWebViewDialogTest {
 protected:
  // Navigates and waits until the field script's result arrived for the page.
  bool Load(const std::wstring& html) {
    m_dialog->ExtractJSResult(L"{\"marker\":\"stale\"}");
    m_dialog->BrowserNavigate(CStringEx((L"data:text/html," + html).c_str()));
    return PumpUntil([&] { return m_dialog->ScriptFields().count("marker") == 0; }, 20000);
  }
  std::string Field(const char* name) {
    const auto& fields = m_dialog->ScriptFields();
    const auto found = fields.find(name);
    return found == fields.end() ? "<missing>" : found->second;
  }
};

TEST_F(WebViewLoginDlgInBrowser, CollectsTheNamedFieldsOfEachPage) {
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  const HWND window = m_dialog->GetCurrentHWND();
  EXPECT_FALSE(::IsWindowVisible(window));

  ASSERT_TRUE(
      Load(L"<title>Final</title><form><input name='result' value='1'><input name='errorcode' value='401x'>"
           L"<input name='ticket' value='T-1'><input name='SAMLResponse' value='S'></form>"));
  EXPECT_TRUE(::IsWindowVisible(window)) << "shown with the first completed navigation";
  EXPECT_EQ(m_dialog->ScriptFields().size(), 22u);
  EXPECT_EQ(Field("result"), "1");
  EXPECT_EQ(Field("ticket"), "T-1");
  EXPECT_EQ(Field("username"), "");
  EXPECT_EQ(Field("SAMLResponse"), "<missing>") << "not one of the collected fields";
  EXPECT_EQ(m_dialog->m_lHttpErrorCode, 401);
  EXPECT_EQ(Title(), L"Final");

  ASSERT_TRUE(Load(L"<title>Plain</title><p>nothing to read</p><input name='errorcode' value='abc'>"));
  EXPECT_EQ(m_dialog->ScriptFields().size(), 22u) << "an empty text for every missing field";
  EXPECT_EQ(Field("result"), "");
  EXPECT_EQ(m_dialog->m_lHttpErrorCode, 0);
  EXPECT_EQ(Title(), L"Plain");

  m_dialog->DestroyCurrentWindow();
  EXPECT_FALSE(::IsWindow(window));
}

std::wstring SiteUrl(const wchar_t* siteName) {
  wchar_t origin[256] = {};
  ::GetEnvironmentVariableW(L"KX_SITE_URL", origin, 256);
  return origin[0] ? std::wstring(origin) + L"/" + siteName : L"";
}

TEST_F(WebViewLoginDlgInBrowser, TakesTheTicketFromAFinalPageOfTheSite) {
  const std::wstring site = SiteUrl(L"direct-wv2");
  ASSERT_FALSE(site.empty()) << "run under ./dev, which starts the test site";
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  ASSERT_TRUE(m_dialog->Browser(nullptr, site.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return m_dialog->m_bCloseLater != FALSE; }, 20000));
  EXPECT_NE(m_dialog->m_strTicketXML.Find(L"<ticket>"), -1) << m_dialog->m_strTicketXML.GetString();
  EXPECT_NE(Field("ticket"), "");

  m_dialog->OnIdle();  // the deferred close
  EXPECT_EQ(m_dialog->GetCurrentHWND(), nullptr);
  EXPECT_FALSE(m_dialog->m_bRequesting);
}

TEST_F(WebViewLoginDlgInBrowser, LeavesAPageThatNeedsTheUserOpen) {
  const std::wstring site = SiteUrl(L"form-wv2");
  ASSERT_FALSE(site.empty());
  ASSERT_TRUE(m_dialog->CreateDlg(nullptr));
  ASSERT_TRUE(m_dialog->Browser(nullptr, site.c_str()));
  const HWND window = m_dialog->GetCurrentHWND();
  ASSERT_TRUE(
      PumpUntil([&] { return ::IsWindowVisible(window) && !m_dialog->ScriptFields().empty(); }, 20000));
  PumpUntil([] { return false; }, 300);
  EXPECT_TRUE(m_dialog->m_bRequesting);
  EXPECT_FALSE(m_dialog->m_bCloseLater);
  EXPECT_TRUE(::IsWindow(window));
}

}  // namespace
