// Wine's own HTML browser control in a host dialog item, as the login dialog uses it: in place,
// reachable through the host window, advised, resized, released. The test prefix registers the
// testbed's browser stand-in under the control's class id, so Wine's own control is taken from
// ieframe.dll's class object and attached to an empty host item; creation from the item's text
// is covered with the recording control. The prefix has no HTML engine, so the control shows no
// page; the hosting works regardless.
#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/ax_host.h"
#include "platform/control_host_classes.h"
#include "platform/dialog_template.h"
#include "platform/event_sink.h"
#include "platform/host_fixture.h"
#include "platform/variant.h"
#include "support/pump/message_pump.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;

constexpr WORD kBrowserItem = 1084;
constexpr CLSID kWebBrowserClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// A new instance of the browser control that Wine itself ships, whatever the registry says.
ComPtr<IUnknown> CreateWinesOwnBrowser(HMODULE ieframe) {
  using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(
      reinterpret_cast<void*>(::GetProcAddress(ieframe, "DllGetClassObject")));
  ComPtr<IClassFactory> factory;
  ComPtr<IUnknown> browser;
  if (get && SUCCEEDED(get(kWebBrowserClsid, IID_PPV_ARGS(&factory)))) {
    factory->CreateInstance(nullptr, IID_PPV_ARGS(&browser));
  }
  return browser;
}

class BrowserControlTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    m_ieframe = ::LoadLibraryW(L"ieframe.dll");
    ASSERT_NE(m_ieframe, nullptr);
    CDialogTemplate dialog(L"browser", {300, 200},
                           {{platform::kControlHostClass, L"", kBrowserItem, {0, 0, 300, 180}}});
    m_dialog = dialog.CreateModeless(Parent());
    ASSERT_NE(m_dialog, nullptr);
    m_item = ::GetDlgItem(m_dialog, kBrowserItem);
    ASSERT_NE(m_item, nullptr);
    ComPtr<IUnknown> browser = CreateWinesOwnBrowser(m_ieframe);
    ASSERT_TRUE(browser);
    ASSERT_EQ(platform::CAxHost::FromWindow(m_item)->AttachControl(browser.Get()), S_OK);
    ASSERT_EQ(platform::QueryHostedControl(m_item, IID_PPV_ARGS(&m_browser)), S_OK);
  }
  void TearDown() override {
    m_browser.Reset();
    if (m_dialog) ::DestroyWindow(m_dialog);
    HostTest::TearDown();
    // ieframe.dll stays loaded: Wine's control may still hold its own threads.
  }

  // The control's own in-place window.
  HWND ControlWindow() {
    ComPtr<IOleInPlaceObject> inPlace = Query<IOleInPlaceObject>(m_browser.Get());
    HWND window = nullptr;
    if (inPlace) inPlace->GetWindow(&window);
    return window;
  }

  HMODULE m_ieframe = nullptr;
  HWND m_dialog = nullptr;
  HWND m_item = nullptr;
  ComPtr<IWebBrowser2> m_browser;
};

TEST_F(BrowserControlTest, IsInPlaceInTheHostWindowAndFollowsItsSize) {
  EXPECT_TRUE(platform::CAxHost::FromWindow(m_item)->IsInPlaceActive());
  HWND control = ControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(::GetParent(control), m_item);
  EXPECT_EQ(RectText(ClientRectOf(control)), RectText(ClientRectOf(m_item)));

  ASSERT_TRUE(::MoveWindow(m_item, 0, 0, 333, 222, TRUE));
  EXPECT_EQ(RectText(ClientRectOf(control)), "0,0,333,222");
}

TEST_F(BrowserControlTest, OffersTheInterfacesTheLoginDialogUses) {
  ComPtr<IOleInPlaceActiveObject> active = Query<IOleInPlaceActiveObject>(m_browser.Get());
  ASSERT_TRUE(active);
  MSG msg{m_item, WM_KEYDOWN, VK_TAB, 0};
  EXPECT_NE(active->TranslateAccelerator(&msg), S_OK)
      << "a tab key alone is not an accelerator of the control";
  ComPtr<IConnectionPointContainer> container = Query<IConnectionPointContainer>(m_browser.Get());
  ASSERT_TRUE(container);
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point), S_OK);
}

TEST_F(BrowserControlTest, EventSinkIsAdvisedAndReleasedBySource) {
  ComPtr<platform::CEventSink> sink = platform::CEventSink::Create(DIID_DWebBrowserEvents2);
  ASSERT_TRUE(sink);
  std::wstring url;
  sink->SetHandler(DISPID_BEFORENAVIGATE2,
                   [&](const platform::CEventArgs& args) { url = args.Text(1).value_or(L"?"); });
  ASSERT_EQ(sink->Advise(m_browser.Get()), S_OK);
  platform::CComVariant target(L"about:blank");
  m_browser->Navigate2(&target, nullptr, nullptr, nullptr, nullptr);
  PumpUntil([&] { return !url.empty(); }, {.dialogMessages = true}, 3000);
  EXPECT_EQ(url, L"about:blank");
  EXPECT_EQ(sink->Unadvise(), S_OK);
  sink->AddRef();
  EXPECT_EQ(sink->Release(), 1u) << "the control let go of the sink";
}

TEST_F(BrowserControlTest, TakesTheFocusGivenToTheHostWindow) {
  // The dialog gave the (then empty) item the focus when it was made: take it away first, so that
  // the item is told of the focus again.
  ::SetFocus(nullptr);
  ::SetFocus(m_item);
  // Without a document Wine's control does not UI-activate; the host still hands it the focus.
  EXPECT_TRUE(::IsChild(m_item, ::GetFocus())) << "focus is on the control's own window";
}

TEST_F(BrowserControlTest, ControlAndSiteAreReleasedWhenTheDialogIsDestroyed) {
  ComPtr<IOleClientSite> site;
  ASSERT_EQ(Query<IOleObject>(m_browser.Get())->GetClientSite(&site), S_OK);
  ASSERT_TRUE(site);
  ::DestroyWindow(m_dialog);
  m_dialog = nullptr;
  m_browser->AddRef();
  EXPECT_EQ(m_browser->Release(), 1u) << "only the test still holds the control";
  EXPECT_EQ(site.Detach()->Release(), 0u) << "the control let go of its site, and the host is gone";
}

}  // namespace
}  // namespace kx::test
