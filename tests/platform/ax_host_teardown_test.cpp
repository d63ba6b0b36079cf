// Destroying a host window: the order in which the control is let go, and exact references.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ax_host.h"
#include "platform/host_fixture.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;
using platform::CAxHost;

std::vector<std::string> CallsFrom(const CRecordingControl& control, int first) {
  const auto& calls = control.Calls();
  return {calls.begin() + first, calls.end()};
}

TEST_F(HostTest, DestroyingTheWindowDeactivatesClosesAndReleasesTheControl) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  ::SetFocus(host);
  ASSERT_TRUE(CAxHost::FromWindow(host)->IsUIActive());
  HWND controlWindow = control->ControlWindow();

  const int before = static_cast<int>(control->Calls().size());
  ::DestroyWindow(host);
  EXPECT_EQ(CallsFrom(*control, before), (std::vector<std::string>{"UIDeactivate", "InPlaceDeactivate",
                                                                   "Close(NOSAVE)", "SetClientSite(null)"}));
  EXPECT_FALSE(::IsWindow(controlWindow));
  EXPECT_EQ(control->Site(), nullptr);
  EXPECT_EQ(control->RefCount(), 1u) << "only the test's class object still holds it";
}

TEST_F(HostTest, SiteAndFrameReferencesAreExact) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  ComPtr<IOleClientSite> site = control->Site();
  ComPtr<IOleInPlaceFrame> frame = control->Frame();
  ASSERT_TRUE(site && frame);

  ::DestroyWindow(host);
  // The site now lives on only through the test's reference, and the frame through the host's
  // and the test's.
  HWND window = reinterpret_cast<HWND>(1);
  EXPECT_EQ(Query<IOleWindow>(site.Get())->GetWindow(&window), E_FAIL);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(Query<IOleInPlaceSite>(site.Get())->CanInPlaceActivate(), S_FALSE);
  EXPECT_EQ(frame->GetWindow(&window), E_FAIL);

  EXPECT_EQ(site.Detach()->Release(), 0u) << "the host is freed with the last reference to its site";
  EXPECT_EQ(frame.Detach()->Release(), 0u) << "the host released its frame";
}

TEST_F(HostTest, DestroyingAnInPlaceActiveButNotUIActiveControlSkipsUIDeactivation) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  const int before = static_cast<int>(control->Calls().size());
  ::DestroyWindow(host);
  EXPECT_EQ(CallsFrom(*control, before),
            (std::vector<std::string>{"InPlaceDeactivate", "Close(NOSAVE)", "SetClientSite(null)"}));
  EXPECT_EQ(control->RefCount(), 1u);
}

TEST_F(HostTest, DestroyingTheParentDialogTearsTheHostDown) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  ComPtr<IOleClientSite> site = control->Site();
  ::DestroyWindow(Parent());
  EXPECT_EQ(control->Calls().back(), "SetClientSite(null)");
  EXPECT_EQ(control->RefCount(), 1u);
  EXPECT_EQ(site.Detach()->Release(), 0u);
}

}  // namespace
}  // namespace kx::test
