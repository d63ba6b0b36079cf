// The library's WebView2 control in a slot-28 dialog of the built resource module: with the fake
// loader beside the library, with a loader that finds no runtime, and with no loader at all.
#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstdio>
#include <optional>
#include <string>

#include "companions/vdk/probe_handler.h"
#include "companions/vdk/vdk_package.h"
#include "companions/window_capture.h"
#include "platform/com_init.h"
#include "platform/unique_resource.h"
#include "platform/webview2.h"
#include "support/debug_output.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kFakeModeVariable[] = L"KX_FAKE_WEBVIEW2";
constexpr wchar_t kFakeBrowserClass[] = L"KxFakeWebView2Browser";

// The test prefix keeps the testbed's loader in the system folder; a case without any loader sets
// it aside for its duration (the tests that use it hold the same CTest resource lock).
class CSystemLoaderAside {
 public:
  CSystemLoaderAside() {
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    m_path = std::wstring(folder) + L"\\WebView2Loader.dll";
    m_aside = m_path + L".kx-aside";
    m_moved = ::MoveFileExW(m_path.c_str(), m_aside.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  }
  ~CSystemLoaderAside() {
    if (m_moved) ::MoveFileExW(m_aside.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  bool SystemFolderHasLoader() const {
    return ::GetFileAttributesW(m_path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

 private:
  std::wstring m_path;
  std::wstring m_aside;
  bool m_moved = false;
};

// Sets the fake loader's mode for its lifetime.
class CFakeMode {
 public:
  explicit CFakeMode(const wchar_t* mode) { ::SetEnvironmentVariableW(kFakeModeVariable, mode); }
  ~CFakeMode() { ::SetEnvironmentVariableW(kFakeModeVariable, nullptr); }
};

bool IsFinal(UINT code) { return code == vdk::kNotifyControlInitialised || code == vdk::kNotifyNoBrowser; }

class WebViewControlTest : public testing::Test {
 protected:
  explicit WebViewControlTest(bool withFakeLoader = true) : m_vdk(withFakeLoader) {
    m_probe.userDataFolder = m_profile.File(L"Profile");
  }

  void SetUp() override {
    ASSERT_TRUE(m_vdk.IsLoaded());
    ASSERT_NE(m_resources.Get(), nullptr);
  }

  bool Finished() const {
    for (const vdk::ControlNotification& record : m_probe.notifications) {
      if (IsFinal(record.code)) return true;
    }
    return false;
  }

  platform::CComInit m_com;
  CTempDir m_profile;
  CVdkPackage m_vdk;
  CResourceModule m_resources;
  CProbeHandler m_probe{m_vdk};
  CProbeCreation m_creation{m_vdk, m_probe};
};

// --- how the control ends its start -----------------------------------------------------------

struct OutcomeCase {
  const char* name;
  bool fakeLoader;
  const wchar_t* fakeMode;
  UINT finalCode;
  HRESULT finalValue;
  bool parentDestroysDialogThen;  // as a login that falls back at once would
};

class WebViewControlOutcome : public WebViewControlTest, public testing::WithParamInterface<OutcomeCase> {
 protected:
  WebViewControlOutcome() : WebViewControlTest(GetParam().fakeLoader) {}
};

TEST_P(WebViewControlOutcome, AsksForTheUserDataFolderThenReportsOnce) {
  const OutcomeCase& c = GetParam();
  std::optional<CSystemLoaderAside> aside;
  if (!c.fakeLoader) {
    aside.emplace();
    ASSERT_FALSE(aside->SystemFolderHasLoader()) << "the system folder's loader could not be set aside";
  }
  CFakeMode mode(c.fakeMode);
  CDebugOutputCapture debug;
  HWND dialog = m_creation.Create(m_resources.Get());
  ASSERT_NE(dialog, nullptr);
  HWND control = ::GetDlgItem(dialog, static_cast<int>(vdk::kWebViewControlId));
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(m_probe.notifications.empty()) << "the control starts only once the loop runs";
  if (c.parentDestroysDialogThen) {
    m_probe.onNotification = [dialog](const vdk::ControlNotification& record) {
      if (IsFinal(record.code)) ::DestroyWindow(dialog);
    };
  }

  ASSERT_TRUE(PumpUntil([&] { return Finished(); }));
  PumpPending();  // nothing more is reported after the final word

  ASSERT_EQ(m_probe.notifications.size(), 2u);
  const vdk::ControlNotification& ask = m_probe.notifications[0];
  EXPECT_EQ(ask.code, vdk::kNotifyUserDataFolder);
  EXPECT_NE(ask.buffer, nullptr);
  EXPECT_EQ(ask.bufferUnits, vdk::kUserDataFolderUnits);
  EXPECT_EQ(ask.control, control);
  EXPECT_EQ(ask.controlId, vdk::kWebViewControlId);
  EXPECT_EQ(m_probe.Count(vdk::kMsgControlNotify), 2u);

  const vdk::ControlNotification& last = m_probe.notifications[1];
  EXPECT_EQ(last.code, c.finalCode);
  EXPECT_EQ(last.control, control);
  EXPECT_EQ(last.controlId, vdk::kWebViewControlId);
  EXPECT_EQ(static_cast<HRESULT>(last.value), c.finalValue);
  if (c.finalCode == vdk::kNotifyNoBrowser) {
    char line[80] = {};
    std::snprintf(line, sizeof(line), "the WebView2 control has no browser, hr=0x%08lX\n",
                  static_cast<unsigned long>(c.finalValue));
    EXPECT_EQ(debug.Count(line), 1u) << debug.Text();
  }

  if (c.parentDestroysDialogThen) {
    EXPECT_FALSE(::IsWindow(dialog));
  } else {
    // Without a browser the messages to the control say so.
    if (c.finalCode == vdk::kNotifyNoBrowser) {
      EXPECT_EQ(m_vdk.Send(control, vdk::kMsgGetWebView, 0, 0), 0);
      EXPECT_EQ(m_vdk.Send(control, vdk::kMsgNavigate, reinterpret_cast<WPARAM>(L"https://localhost/"), 0),
                HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    }
    ::DestroyWindow(dialog);
  }
  PumpPending();
  if (c.fakeLoader) EXPECT_EQ(m_vdk.FakeBrowserObjects(), 0) << "every browser object is released";
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, WebViewControlOutcome,
    testing::Values(OutcomeCase{"NoLoader", false, nullptr, vdk::kNotifyNoBrowser,
                                HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), false},
                    OutcomeCase{"NoLoaderParentDestroys", false, nullptr, vdk::kNotifyNoBrowser,
                                HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND), true},
                    OutcomeCase{"LoaderWithoutRuntime", true, L"no-runtime", vdk::kNotifyNoBrowser,
                                HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), false},
                    OutcomeCase{"Browser", true, nullptr, vdk::kNotifyControlInitialised, S_OK, false},
                    OutcomeCase{"BrowserParentDestroys", true, nullptr, vdk::kNotifyControlInitialised, S_OK,
                                true}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// --- a ready browser ----------------------------------------------------------------------------

// Counts the browser's completed navigations, as the sign-in dialog's handler does.
class CNavigationCounter final : public ICoreWebView2NavigationCompletedEventHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (riid != __uuidof(IUnknown) && riid != __uuidof(ICoreWebView2NavigationCompletedEventHandler)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) override {
    BOOL success = FALSE;
    if (args && SUCCEEDED(args->get_IsSuccess(&success)) && success) ++completed;
    return S_OK;
  }
  int completed = 0;
};

class WebViewControlReady : public WebViewControlTest {
 protected:
  void SetUp() override {
    WebViewControlTest::SetUp();
    if (HasFatalFailure()) return;
    m_dialog = m_creation.Create(m_resources.Get());
    ASSERT_NE(m_dialog, nullptr);
    m_control = ::GetDlgItem(m_dialog, static_cast<int>(vdk::kWebViewControlId));
    ASSERT_TRUE(PumpUntil([&] { return Finished(); }));
    ASSERT_TRUE(m_probe.Notified(vdk::kNotifyControlInitialised));
  }
  void TearDown() override {
    if (::IsWindow(m_dialog)) ::DestroyWindow(m_dialog);
    PumpPending();
  }

  HWND FakeBrowserWindow() const { return ::FindWindowExW(m_control, nullptr, kFakeBrowserClass, nullptr); }

  HWND m_dialog = nullptr;
  HWND m_control = nullptr;
};

TEST_F(WebViewControlReady, TheBrowserKeepsItsProfileInTheFolderThatTheDialogGave) {
  EXPECT_NE(::GetFileAttributesW((m_probe.userDataFolder + L"\\EBWebView").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WebViewControlReady, TheBrowserIsShownAndFollowsTheControlsClientArea) {
  HWND browser = FakeBrowserWindow();
  ASSERT_NE(browser, nullptr);
  for (SIZE size : {SIZE{0, 0}, SIZE{800, 600}, SIZE{420, 300}}) {
    if (size.cx) {
      ::SetWindowPos(m_dialog, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client{}, shown{};
    ::GetClientRect(m_control, &client);
    ::GetWindowRect(browser, &shown);
    ::MapWindowPoints(nullptr, m_control, reinterpret_cast<POINT*>(&shown), 2);
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.right, client.right) << size.cx;
    EXPECT_EQ(shown.bottom, client.bottom) << size.cy;
  }
  ::ShowWindow(m_dialog, SW_SHOWNA);
  EXPECT_TRUE(::IsWindowVisible(browser));
  ::SetFocus(browser);
  ::SetFocus(m_control);
  EXPECT_EQ(::GetFocus(), browser) << "focus given to the control passes on to the browser";
}

TEST_F(WebViewControlReady, NavigatesAndReadsTheTitleThroughTheControlMessages) {
  auto* unknown = reinterpret_cast<IUnknown*>(m_vdk.Send(m_control, vdk::kMsgGetWebView, 0, 0));
  ASSERT_NE(unknown, nullptr);
  ComPtr<ICoreWebView2> webView;
  ASSERT_EQ(unknown->QueryInterface(IID_PPV_ARGS(&webView)), S_OK);
  CNavigationCounter counter;
  EventRegistrationToken token{};
  ASSERT_EQ(webView->add_NavigationCompleted(&counter, &token), S_OK);

  const std::wstring url = L"https://localhost:8443/acme/dispatcher/FederatedSSO.do";
  EXPECT_EQ(m_vdk.Send(m_control, vdk::kMsgNavigate, reinterpret_cast<WPARAM>(url.c_str()), 0), S_OK);
  EXPECT_EQ(m_vdk.Send(m_control, vdk::kMsgNavigate, 0, 0), E_INVALIDARG);
  ASSERT_TRUE(PumpUntil([&] { return counter.completed == 1; }));
  wchar_t* source = nullptr;
  ASSERT_EQ(webView->get_Source(&source), S_OK);
  EXPECT_STREQ(source, url.c_str());
  ::CoTaskMemFree(source);

  std::wstring title = L"left over";
  EXPECT_EQ(m_vdk.Send(m_control, vdk::kMsgGetTitle, 0, reinterpret_cast<LPARAM>(&title)), S_OK);
  EXPECT_EQ(title, L"Page at " + url);
  EXPECT_EQ(m_vdk.Send(m_control, vdk::kMsgGetTitle, 0, 0), E_POINTER);

  webView->remove_NavigationCompleted(token);
  ::SetWindowPos(m_dialog, nullptr, 40, 40, 900, 640, SWP_NOZORDER);
  SaveWindowImageIfAsked(m_dialog, L"webview_login_dialog");
}

TEST_F(WebViewControlReady, DestroyingTheDialogClosesAndReleasesTheBrowser) {
  ComPtr<ICoreWebView2> webView;
  auto* unknown = reinterpret_cast<IUnknown*>(m_vdk.Send(m_control, vdk::kMsgGetWebView, 0, 0));
  ASSERT_NE(unknown, nullptr);
  ASSERT_EQ(unknown->QueryInterface(IID_PPV_ARGS(&webView)), S_OK);
  ASSERT_TRUE(::DestroyWindow(m_dialog));
  EXPECT_EQ(FakeBrowserWindow(), nullptr);
  webView.Reset();
  PumpPending();
  EXPECT_EQ(m_vdk.FakeBrowserObjects(), 0);
}

// --- the dialog ends while the browser is still being made ------------------------------------

struct EarlyEndCase {
  const char* name;
  long objectsBeforeEnd;  // fake objects alive when the dialog is destroyed
};

class WebViewControlEarlyEnd : public WebViewControlTest, public testing::WithParamInterface<EarlyEndCase> {};

TEST_P(WebViewControlEarlyEnd, LateCompletionsAreDroppedAndEverythingIsReleased) {
  HWND dialog = m_creation.Create(m_resources.Get());
  ASSERT_NE(dialog, nullptr);
  const long objects = GetParam().objectsBeforeEnd;
  ASSERT_TRUE(PumpUntil(
      [&] { return m_probe.Notified(vdk::kNotifyUserDataFolder) && m_vdk.FakeBrowserObjects() >= objects; }));
  ASSERT_FALSE(Finished());
  ASSERT_TRUE(::DestroyWindow(dialog));
  size_t seen = m_probe.notifications.size();

  PumpPending();
  EXPECT_EQ(m_probe.notifications.size(), seen) << "nothing is reported for a destroyed control";
  EXPECT_EQ(m_vdk.FakeBrowserObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, WebViewControlEarlyEnd,
                         testing::Values(EarlyEndCase{"BeforeTheEnvironment", 0},
                                         EarlyEndCase{"BeforeTheController", 1}),
                         [](const testing::TestParamInfo<EarlyEndCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(WebViewControlTest, BeforeTheBrowserIsReadyTheControlMessagesDoNothing) {
  HWND dialog = m_creation.Create(m_resources.Get());
  ASSERT_NE(dialog, nullptr);
  HWND control = ::GetDlgItem(dialog, static_cast<int>(vdk::kWebViewControlId));
  EXPECT_EQ(m_vdk.Send(control, vdk::kMsgGetWebView, 0, 0), 0);
  EXPECT_EQ(m_vdk.Send(control, vdk::kMsgNavigate, reinterpret_cast<WPARAM>(L"https://localhost/"), 0),
            HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  std::wstring title = L"left over";
  EXPECT_EQ(m_vdk.Send(control, vdk::kMsgGetTitle, 0, reinterpret_cast<LPARAM>(&title)),
            HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  EXPECT_TRUE(title.empty());
  ::DestroyWindow(dialog);
  PumpPending();
}

}  // namespace
}  // namespace kx::test
