// WebView2Loader.dll driven as the window library drives it: loaded by path, environment and
// controller made through their handlers, pages from the test's loopback server.
#include "platform/webview2.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "com/com_object.h"
#include "devtools/utf8.h"
#include "support/fixtures.h"
#include "support/pump/message_pump.h"
#include "testbed/browser/chromium_folders.h"
#include "testbed/browser/page_server.h"
#include "testbed/browser/test_site.h"

namespace kx::webview2 {
namespace {

using Microsoft::WRL::ComPtr;

// A handler that forwards Invoke to a function of the test.
template <class Interface, class... Arguments>
class CHandler final : public com::CComObject<CHandler<Interface, Arguments...>, Interface> {
 public:
  // The template arguments after the interface must match the parameters of its Invoke, or the
  // override below does not compile.
  explicit CHandler(std::function<HRESULT(Arguments...)> invoke) : m_invoke(std::move(invoke)) {}
  // The function runs when the handler is called, often after the call that took the handler has
  // returned. Lambdas that capture locals by reference therefore need their caller to pump
  // messages until they have run.
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override { return m_invoke(arguments...); }

 private:
  std::function<HRESULT(Arguments...)> m_invoke;
};
using CEnvironmentHandler =
    CHandler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using CControllerHandler =
    CHandler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
using CNavigationHandler = CHandler<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
                                    ICoreWebView2NavigationCompletedEventArgs*>;
using CScriptHandler = CHandler<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>;

// The field-collecting script of the login dialog, built the same way.
std::wstring FieldScript(const std::vector<std::wstring>& names) {
  // Builds one object literal with an entry per name; a name without a field on the page gives an
  // empty string. The outer parentheses make the script read as an expression, since a leading
  // brace would open a block.
  std::wstring script = L"({";
  for (const std::wstring& name : names)
    script += L"\"" + name + L"\":(document.getElementsByName(\"" + name +
              L"\").length>0)?(document.getElementsByName(\"" + name + L"\")[0].value):\"\",";
  // Drops the comma after the last entry. The list needs at least one name, because otherwise this
  // would remove the opening brace.
  script.pop_back();
  return script + L"})";
}

// The defaults describe a failure, so a navigation that never completed cannot pass for a
// successful one.
struct CNavigation {
  BOOL success = FALSE;
  COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
};

class WebView2Test : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded once for the whole suite. A failed load shows up in SetUp, where each test checks the
    // handle.
    s_loader = ::LoadLibraryW((test::BuildDir() + L"\\testbed\\browser\\WebView2Loader.dll").c_str());
  }
  // Runs after the last TearDown, when the fixture has released its interfaces and no longer calls
  // into the DLL.
  static void TearDownTestSuite() { ::FreeLibrary(s_loader); }

  // Builds the chain from environment to controller to web view, each made from the one before. A
  // fatal failure at any step skips the test body but not TearDown.
  void SetUp() override {
    ASSERT_NE(s_loader, nullptr);
    auto create = reinterpret_cast<platform::CreateWebView2EnvironmentFn>(
        reinterpret_cast<void*>(::GetProcAddress(s_loader, platform::kCreateWebView2EnvironmentExport)));
    ASSERT_NE(create, nullptr);
    // STATIC is a window class the system provides, so none has to be registered. The window is
    // created without WS_VISIBLE and stays hidden.
    m_parent = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(m_parent, nullptr);

    // Remembered so that the handlers can check that they run on the thread that asked, as
    // single-threaded window code relies on.
    const DWORD thread = ::GetCurrentThreadId();
    bool called = false;
    ASSERT_EQ(
        create(nullptr, test::BuildDir().c_str(), nullptr,
               com::MakeObject<CEnvironmentHandler>([&](HRESULT hr, ICoreWebView2Environment* environment) {
                 EXPECT_EQ(hr, S_OK);
                 EXPECT_EQ(::GetCurrentThreadId(), thread);
                 // ComPtr takes its own reference here, which keeps the environment alive after
                 // the handler has returned.
                 m_environment = environment;
                 called = true;
                 return S_OK;
               }).Get()),
        S_OK);
    EXPECT_FALSE(called);  // never inside the call
    // The handler gets its chance to run while messages are dispatched here; without the pump the
    // flag would stay false.
    ASSERT_TRUE(test::PumpUntil([&] { return called; }));
    ASSERT_NE(m_environment, nullptr);

    // The flag is used again for the second handler, so it has to be cleared before the call.
    called = false;
    ASSERT_EQ(m_environment->CreateCoreWebView2Controller(
                  m_parent,
                  com::MakeObject<CControllerHandler>([&](HRESULT hr, ICoreWebView2Controller* controller) {
                    EXPECT_EQ(hr, S_OK);
                    EXPECT_EQ(::GetCurrentThreadId(), thread);
                    m_controller = controller;
                    called = true;
                    return S_OK;
                  }).Get()),
              S_OK);
    EXPECT_FALSE(called);
    ASSERT_TRUE(test::PumpUntil([&] { return called; }));
    ASSERT_NE(m_controller, nullptr);
    ASSERT_EQ(m_controller->put_Bounds(RECT{0, 0, 800, 600}), S_OK);
    ASSERT_EQ(m_controller->put_IsVisible(TRUE), S_OK);
    // Has to come before the event handler is added, which is done on this interface and compares
    // the sender with it.
    ASSERT_EQ(m_controller->get_CoreWebView2(&m_webView), S_OK);
    ASSERT_EQ(
        m_webView->add_NavigationCompleted(
            com::MakeObject<CNavigationHandler>([this](ICoreWebView2* sender,
                                                       ICoreWebView2NavigationCompletedEventArgs* args) {
              EXPECT_EQ(sender, m_webView.Get());
              CNavigation navigation;
              EXPECT_EQ(args->get_IsSuccess(&navigation.success), S_OK);
              EXPECT_EQ(args->get_WebErrorStatus(&navigation.status), S_OK);
              // Each completion is appended, so the list length tells a waiting test whether a new
              // one has arrived.
              m_navigations.push_back(navigation);
              return S_OK;
            }).Get(),
            &m_token),
        S_OK);
  }

  // Also runs when SetUp stopped early, hence the checks for null. The handler goes first because
  // it holds a pointer to this fixture, then the controller is closed before the remaining
  // references are released.
  void TearDown() override {
    if (m_webView) m_webView->remove_NavigationCompleted(m_token);
    m_webView.Reset();
    if (m_controller) m_controller->Close();
    m_controller.Reset();
    m_environment.Reset();
    if (m_parent) ::DestroyWindow(m_parent);
    // With all interfaces released, no Chromium of this process may remain. A leftover folder here
    // points to a reference that was not let go.
    EXPECT_TRUE(test::ChromiumFoldersOfThisProcess().empty());
  }

  // Navigates and dispatches messages until the navigation completed.
  CNavigation NavigateTo(const std::string& path) { return NavigateToUrl(m_server.WideUrl(path)); }
  CNavigation NavigateToUrl(const std::wstring& url) {
    // Earlier completions stay in the list, so the wait is for growth beyond this count, not for a
    // list that is not empty. On a time-out the result is the default, which reads as a failure.
    size_t before = m_navigations.size();
    EXPECT_EQ(m_webView->Navigate(url.c_str()), S_OK);
    EXPECT_TRUE(test::PumpUntil([&] { return m_navigations.size() > before; }));
    return m_navigations.size() > before ? m_navigations.back() : CNavigation{};
  }

  // Turns the asynchronous call into a waiting one. The lambda writes to locals of this function,
  // which is why it pumps messages until the result has arrived.
  std::wstring Run(const std::wstring& script) {
    bool called = false;
    std::wstring json;
    EXPECT_EQ(m_webView->ExecuteScript(script.c_str(),
                                       com::MakeObject<CScriptHandler>([&](HRESULT hr, LPCWSTR result) {
                                         EXPECT_EQ(hr, S_OK);
                                         // A null pointer gets a text of its own, so it cannot be
                                         // mistaken for the JSON text null that a script may
                                         // return.
                                         json = result ? result : L"<null>";
                                         called = true;
                                         return S_OK;
                                       }).Get()),
              S_OK);
    EXPECT_FALSE(called);
    EXPECT_TRUE(test::PumpUntil([&] { return called; }));
    return json;
  }

  std::wstring Title() {
    LPWSTR title = nullptr;
    EXPECT_EQ(m_webView->get_DocumentTitle(&title), S_OK);
    // The caller owns the returned string, so it is copied before it is freed.
    std::wstring copy = title ? title : L"";
    ::CoTaskMemFree(title);
    return copy;
  }

  static HMODULE s_loader;
  test::CPageServer m_server;
  HWND m_parent = nullptr;
  ComPtr<ICoreWebView2Environment> m_environment;
  ComPtr<ICoreWebView2Controller> m_controller;
  ComPtr<ICoreWebView2> m_webView;
  EventRegistrationToken m_token{};
  std::vector<CNavigation> m_navigations;
};
HMODULE WebView2Test::s_loader = nullptr;

// The ticket passes through two encodings: &quot; in the page is a plain quote in the field's
// value, and JSON then writes it as \". The page has no email field, so that entry comes back
// empty, and errorcode 401x stays text.
TEST_F(WebView2Test, FinalPageFieldsComeBackAsJsonOfTheScript) {
  m_server.Serve("/final", {200,
                            "<html><head><title>Single Sign On for Morvane</title></head><body><form>"
                            "<input type=\"hidden\" name=\"result\" value=\"1\">"
                            "<input type=\"hidden\" name=\"ticket\" value=\"T&quot;1\">"
                            "<input name=\"errorcode\" value=\"401x\"></form></body></html>"});
  CNavigation navigation = NavigateTo("/final");
  EXPECT_TRUE(navigation.success);
  EXPECT_EQ(Title(), L"Single Sign On for Morvane");

  EXPECT_EQ(Run(FieldScript({L"ticket", L"result", L"errorcode", L"email"})),
            L"{\"ticket\":\"T\\\"1\",\"result\":\"1\",\"errorcode\":\"401x\",\"email\":\"\"}");
  LPWSTR source = nullptr;
  ASSERT_EQ(m_webView->get_Source(&source), S_OK);
  EXPECT_EQ(std::wstring(source), m_server.WideUrl("/final"));
  ::CoTaskMemFree(source);
}

TEST_F(WebView2Test, ScriptResultsAreJsonTexts) {
  // No page is served under this path, so the server replies 404 with an empty body. The scripts
  // need only a document to run in, and the result of the navigation does not matter.
  NavigateTo("/missing-is-fine");
  struct {
    const wchar_t* script;
    const wchar_t* json;
  } const cases[] = {
      {L"1 + 2", L"3"},
      {L"'a\\u00e9'", L"\"a\u00e9\""},
      {L"undefined", L"null"},
      {L"null", L"null"},
      {L"({b: [1, true], a: {}})", L"{\"b\":[1,true],\"a\":{}}"},
      {L"(function () {})", L"null"},
      {L"throw new Error('x')", L"null"},
      {L"var kept = 5; kept * 2", L"10"},
  };
  // Undefined, a function and a thrown error all come back as null. A list of statements gives the
  // value of its last expression, so the row with kept gives 10, and object members keep the order
  // they were written in.
  for (const auto& row : cases) EXPECT_EQ(Run(row.script), row.json) << row.script;
}

TEST_F(WebView2Test, FailedNavigationsReportTheirStatus) {
  m_server.Serve("/denied", {401, "<title>Denied</title>"});
  m_server.Serve("/gone", {404, "<title>Gone</title>"});
  m_server.Serve("/ok", {200, "<title>Ok</title>"});
  std::string closed;
  {
    test::CPageServer gone;
    closed = gone.Url("/");
  }
  CNavigation denied = NavigateTo("/denied");
  EXPECT_FALSE(denied.success);
  // Status 401 has a value of its own, while 404 below maps to UNKNOWN even though its page is
  // loaded and has a title.
  EXPECT_EQ(denied.status, COREWEBVIEW2_WEB_ERROR_STATUS_VALID_AUTHENTICATION_CREDENTIALS_REQUIRED);
  CNavigation missing = NavigateTo("/gone");
  EXPECT_FALSE(missing.success);
  EXPECT_EQ(missing.status, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
  EXPECT_EQ(Title(), L"Gone");

  size_t before = m_navigations.size();
  ASSERT_EQ(m_webView->Navigate(std::wstring(closed.begin(), closed.end()).c_str()), S_OK);
  // Waits with an assertion, so a time-out stops the test before it reads the last entry, which
  // would still be that of /gone.
  ASSERT_TRUE(test::PumpUntil([&] { return m_navigations.size() > before; }));
  EXPECT_FALSE(m_navigations.back().success);
  EXPECT_EQ(m_navigations.back().status, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT);

  // The same web view must still be able to load a page after three failures.
  EXPECT_TRUE(NavigateTo("/ok").success);
}

// The redirect from /idp adds no completion of its own. The first one belongs to /post, whose
// script then submits the form, and the second belongs to /landing.
TEST_F(WebView2Test, RedirectsAndPostedFormsEndInOneCompletionOfTheLastPage) {
  // An identity provider's page that posts itself onward, as a SAML reply does.
  m_server.Serve("/idp", {302, "", "Location: /post\r\n"});
  m_server.Serve("/post",
                 {200,
                  "<body onload=\"document.forms[0].submit()\"><form method=\"post\" action=\"/landing\">"
                  "<input type=\"hidden\" name=\"SAMLResponse\" value=\"PHNhbWw+\"></form></body>"});
  m_server.Serve("/landing", {200, "<title>Landing</title>"});
  EXPECT_TRUE(NavigateTo("/idp").success);
  // Each test has a fresh fixture, so the list starts empty and two entries mean that both pages
  // are done.
  ASSERT_TRUE(test::PumpUntil([&] { return m_navigations.size() >= 2; }));
  EXPECT_TRUE(m_navigations.back().success);
  EXPECT_EQ(Title(), L"Landing");
  // The server records the page loads as well, so the form is picked out by its method.
  std::vector<test::CRequestRecord> posts;
  for (const test::CRequestRecord& request : m_server.Requests())
    if (request.method == "POST") posts.push_back(request);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/landing");
  // In a form body a plus sign stands for a space, so the one in the value has to arrive as %2B.
  EXPECT_EQ(posts[0].body, "SAMLResponse=PHNhbWw%2B");
}

TEST_F(WebView2Test, RemovedHandlerAndClosedControllerGetNothingMore) {
  // Only this fixture's handler is removed. TearDown repeats the call with the same token and does
  // not look at the result.
  ASSERT_EQ(m_webView->remove_NavigationCompleted(m_token), S_OK);
  m_server.Serve("/ok", {200, "<title>Ok</title>"});
  ASSERT_EQ(m_webView->Navigate(m_server.WideUrl("/ok").c_str()), S_OK);
  // A second handler sees the navigation; the removed one does not.
  bool seen = false;
  EventRegistrationToken other{};
  ASSERT_EQ(m_webView->add_NavigationCompleted(
                com::MakeObject<CNavigationHandler>([&](ICoreWebView2*,
                                                        ICoreWebView2NavigationCompletedEventArgs*) {
                  seen = true;
                  return S_OK;
                }).Get(),
                &other),
            S_OK);
  // The second handler proves that the navigation completed. Without it an empty list could just
  // mean that the check came too early.
  ASSERT_TRUE(test::PumpUntil([&] { return seen; }));
  EXPECT_TRUE(m_navigations.empty());

  ASSERT_EQ(m_controller->Close(), S_OK);
  // The interface pointer stays usable after Close, but its calls report an invalid state and load
  // nothing. Asking the controller for the web view fails as well.
  EXPECT_EQ(m_webView->Navigate(m_server.WideUrl("/ok").c_str()), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  ComPtr<ICoreWebView2> after;
  EXPECT_TRUE(FAILED(m_controller->get_CoreWebView2(&after)));
}

TEST_F(WebView2Test, SignsInAtTheTestSiteThroughItsIdentityProvider) {
  const std::wstring site = test::SiteOrigin(L"KX_SITE_URL");
  // An unset variable and a value too long for the buffer both give an empty origin, which stops
  // the test here.
  ASSERT_FALSE(site.empty()) << "KX_SITE_URL is unset: run the tests through ./dev, which starts the site";
  // HTTPS under the test certificate, redirects to the provider and its cookies.
  EXPECT_TRUE(NavigateToUrl(test::FederatedLoginUrl(site)).success);
  EXPECT_EQ(Title(), test::kIdentityProviderTitle);

  // Taken before the script runs, because the submit inside it can lead to completions while Run
  // is still dispatching messages.
  size_t before = m_navigations.size();
  // The closing true gives the script a fixed result, independent of what submit returns.
  EXPECT_EQ(Run(std::wstring(L"document.getElementsByName('user')[0].value = '") + test::kUser +
                L"'; document.getElementsByName('password')[0].value = '" + test::kPassword +
                L"'; document.forms[0].submit(); true"),
            L"true");
  // The provider's reply posts itself on to the site, which sends the browser to the final page.
  ASSERT_TRUE(
      test::PumpUntil([&] { return m_navigations.size() > before && Title() == test::kFinalPageTitle; }));
  // The wait above needs both a new completion and the final title, as the pages in between
  // complete too. This then checks the latest of them.
  EXPECT_TRUE(m_navigations.back().success);

  Json::Value fields;
  // The script result is UTF-16 and the parser reads bytes, so it is converted to UTF-8 first.
  std::string json = devtools::WideToUtf8(Run(FieldScript({L"result", L"ticket", L"wresult"})));
  ASSERT_TRUE(Json::Reader().parse(json, fields)) << json;
  EXPECT_EQ(fields["result"].asString(), "1");
  EXPECT_FALSE(fields["ticket"].asString().empty());
  // FieldScript gives an empty string for a missing field, so the key is there whether or not the
  // page has such a field.
  EXPECT_EQ(fields["wresult"].asString(), "");
}

// The refused certificate still ends in a completion, which is why NavigateToUrl can wait for it
// as for any other page. Its own status value tells it apart from a server that could not be
// reached.
TEST_F(WebView2Test, ACertificateOtherThanTheTestOneIsRefused) {
  const std::wstring untrusted = test::SiteOrigin(L"KX_UNTRUSTED_SITE_URL");
  ASSERT_FALSE(untrusted.empty()) << "KX_UNTRUSTED_SITE_URL is unset: run the tests through ./dev";
  CNavigation navigation = NavigateToUrl(test::FederatedLoginUrl(untrusted));
  EXPECT_FALSE(navigation.success);
  EXPECT_EQ(navigation.status, COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID);
}

}  // namespace
}  // namespace kx::webview2
