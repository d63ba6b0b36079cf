// The system's own HTML browser control in a host dialog item, as the login dialog uses it: made
// from the item's text, in place, reachable through the host window, advised, resized, released.
// The test prefix has no HTML engine, so the control shows no page; the hosting works regardless.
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
#include "platform/message_loop.h"
#include "platform/variant.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;

constexpr WORD kBrowserItem = 1084;
constexpr wchar_t kBrowserClsidText[] = L"{8856F961-340A-11D0-A96B-00C04FD705A2}";

class BrowserControlTest : public HostTest, public testing::WithParamInterface<const wchar_t*> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    CDialogTemplate dialog(L"browser", {300, 200},
                           {{platform::kControlHostClass, GetParam(), kBrowserItem, {0, 0, 300, 180}}});
    m_dialog = dialog.CreateModeless(Parent());
    ASSERT_NE(m_dialog, nullptr);
    m_item = ::GetDlgItem(m_dialog, kBrowserItem);
    ASSERT_NE(m_item, nullptr);
    ASSERT_EQ(platform::QueryHostedControl(m_item, IID_PPV_ARGS(&m_browser)), S_OK);
  }
  void TearDown() override {
    m_browser.Reset();
    if (m_dialog) ::DestroyWindow(m_dialog);
    HostTest::TearDown();
  }

  // The control's own in-place window.
  HWND ControlWindow() {
    ComPtr<IOleInPlaceObject> inPlace = Query<IOleInPlaceObject>(m_browser.Get());
    HWND window = nullptr;
    if (inPlace) inPlace->GetWindow(&window);
    return window;
  }

  HWND m_dialog = nullptr;
  HWND m_item = nullptr;
  ComPtr<IWebBrowser2> m_browser;
};

TEST_P(BrowserControlTest, IsInPlaceInTheHostWindowAndFollowsItsSize) {
  EXPECT_TRUE(platform::CAxHost::FromWindow(m_item)->IsInPlaceActive());
  HWND control = ControlWindow();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(::GetParent(control), m_item);
  EXPECT_EQ(RectText(ClientRectOf(control)), RectText(ClientRectOf(m_item)));

  ASSERT_TRUE(::MoveWindow(m_item, 0, 0, 333, 222, TRUE));
  EXPECT_EQ(RectText(ClientRectOf(control)), "0,0,333,222");
}

TEST_P(BrowserControlTest, OffersTheInterfacesTheLoginDialogUses) {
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

TEST_P(BrowserControlTest, EventSinkIsAdvisedAndReleasedBySource) {
  ComPtr<platform::CEventSink> sink = platform::CEventSink::Create(DIID_DWebBrowserEvents2);
  ASSERT_TRUE(sink);
  std::wstring url;
  sink->SetHandler(DISPID_BEFORENAVIGATE2,
                   [&](const platform::CEventArgs& args) { url = args.Text(1).value_or(L"?"); });
  ASSERT_EQ(sink->Advise(m_browser.Get()), S_OK);
  platform::CComVariant target(L"about:blank");
  m_browser->Navigate2(&target, nullptr, nullptr, nullptr, nullptr);
  PumpUntil([&] { return !url.empty(); }, 3000);
  EXPECT_EQ(url, L"about:blank");
  EXPECT_EQ(sink->Unadvise(), S_OK);
  sink->AddRef();
  EXPECT_EQ(sink->Release(), 1u) << "the control let go of the sink";
}

TEST_P(BrowserControlTest, TakesTheFocusGivenToTheHostWindow) {
  ::SetFocus(m_item);
  // Without a document Wine's control does not UI-activate; the host still hands it the focus.
  EXPECT_TRUE(::IsChild(m_item, ::GetFocus())) << "focus is on the control's own window";
}

TEST_P(BrowserControlTest, ControlAndSiteAreReleasedWhenTheDialogIsDestroyed) {
  ComPtr<IOleClientSite> site;
  ASSERT_EQ(Query<IOleObject>(m_browser.Get())->GetClientSite(&site), S_OK);
  ASSERT_TRUE(site);
  ::DestroyWindow(m_dialog);
  m_dialog = nullptr;
  m_browser->AddRef();
  EXPECT_EQ(m_browser->Release(), 1u) << "only the test still holds the control";
  EXPECT_EQ(site.Detach()->Release(), 0u) << "the control let go of its site, and the host is gone";
}

INSTANTIATE_TEST_SUITE_P(ByClassIdAndByProgId, BrowserControlTest,
                         testing::Values(kBrowserClsidText, L"Shell.Explorer.2"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                           return info.index == 0 ? std::string("ClassId") : std::string("ProgId");
                         });

}  // namespace
}  // namespace kx::test
