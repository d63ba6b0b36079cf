// Creating a control from a host window's text, in a plain window and in a dialog.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ax_host.h"
#include "platform/control_host_classes.h"
#include "platform/dialog_template.h"
#include "platform/host_fixture.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;
using platform::CAxHost;

struct ActivationCase {
  const char* name;
  const wchar_t* className;
  DWORD miscStatus;
  std::vector<std::string> calls;
};

class HostActivation : public HostTest, public testing::WithParamInterface<ActivationCase> {};

TEST_P(HostActivation, CreatesTheNamedControlAndActivatesItInTheClientArea) {
  const ActivationCase& c = GetParam();
  UseControlOptions({c.miscStatus});
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str(), 200, 100, c.className);
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Calls(), c.calls);
  ASSERT_NE(CAxHost::FromWindow(host), nullptr);
  EXPECT_EQ(CAxHost::FromWindow(host)->GetControlUnknown(), static_cast<IOleObject*>(control));
  ::DestroyWindow(host);
}

// The last SetExtent and SetObjectRects of each row come from the window's first WM_SIZE, which
// follows its creation.
INSTANTIATE_TEST_SUITE_P(
    MiscStatus, HostActivation,
    testing::Values(
        ActivationCase{"Plain",
                       nullptr,
                       0,
                       {"InitNew", "SetClientSite(site)", "SetExtent", "DoVerb(INPLACEACTIVATE,0,0,200,100)",
                        "GetWindowContext(0,0,200,100)", "SetExtent", "SetObjectRects(0,0,200,100)"}},
        ActivationCase{"LicensedClass",
                       platform::kControlHostLicClass,
                       0,
                       {"InitNew", "SetClientSite(site)", "SetExtent", "DoVerb(INPLACEACTIVATE,0,0,200,100)",
                        "GetWindowContext(0,0,200,100)", "SetExtent", "SetObjectRects(0,0,200,100)"}},
        ActivationCase{"SiteFirst",
                       nullptr,
                       OLEMISC_SETCLIENTSITEFIRST,
                       {"SetClientSite(site)", "InitNew", "SetExtent", "DoVerb(INPLACEACTIVATE,0,0,200,100)",
                        "GetWindowContext(0,0,200,100)", "SetExtent", "SetObjectRects(0,0,200,100)"}},
        ActivationCase{"InvisibleAtRuntime",
                       nullptr,
                       OLEMISC_INVISIBLEATRUNTIME,
                       {"InitNew", "SetClientSite(site)", "SetExtent", "SetExtent"}}),
    [](const testing::TestParamInfo<ActivationCase>& info) { return info.param.name; });

TEST_F(HostTest, ControlWindowIsAChildOfTheHostAndTheFrameIsTheTopLevelWindow) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str(), 240, 120);
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  HWND controlWindow = control->ControlWindow();
  ASSERT_NE(controlWindow, nullptr);
  EXPECT_EQ(::GetParent(controlWindow), host);
  EXPECT_EQ(RectText(ClientRectOf(controlWindow)), "0,0,240,120");
  ASSERT_NE(control->Frame(), nullptr);
  HWND frameWindow = nullptr;
  EXPECT_EQ(control->Frame()->GetWindow(&frameWindow), S_OK);
  EXPECT_EQ(frameWindow, Parent());
  EXPECT_TRUE(CAxHost::FromWindow(host)->IsInPlaceActive());
  EXPECT_FALSE(CAxHost::FromWindow(host)->IsUIActive());
  ::DestroyWindow(host);
}

TEST_F(HostTest, WindowWithoutAControlNameIsAnEmptyHost) {
  HWND host = CreateHost(L"");
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(Controls().Created().empty());
  CAxHost* axHost = CAxHost::FromWindow(host);
  ASSERT_NE(axHost, nullptr);
  EXPECT_EQ(axHost->GetControlUnknown(), nullptr);
  ComPtr<IUnknown> control;
  EXPECT_EQ(platform::QueryHostedControl(host, IID_PPV_ARGS(&control)), E_NOINTERFACE);
  ::DestroyWindow(host);
}

TEST_F(HostTest, WindowIsNotCreatedWhenItsControlCannotBe) {
  const wchar_t* names[] = {
      L"{00000000-0000-0000-0000-0000000000A1}",  // no such class
      L"{not a class id}",
      L"No.Such.ProgId.1",
  };
  for (const wchar_t* name : names) {
    EXPECT_EQ(CreateHost(name), nullptr) << "name " << testing::PrintToString(std::wstring(name));
  }
}

TEST_F(HostTest, ControlThatRefusesInPlaceActivationIsReleasedAndTheWindowNotCreated) {
  UseControlOptions({0, E_FAIL});
  EXPECT_EQ(CreateHost(ClsidText(kRecordingControlClsid).c_str()), nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Calls().back(), "SetClientSite(null)");
  EXPECT_EQ(control->Site(), nullptr);
  EXPECT_EQ(control->RefCount(), 1u) << "only the test's class object still holds it";
}

TEST_F(HostTest, DialogItemOfTheHostClassHostsItsControl) {
  CDialogTemplate dialog(
      L"host dialog", {200, 120},
      {{platform::kControlHostClass, ClsidText(kRecordingControlClsid), 1084, {5, 5, 195, 95}},
       {L"BUTTON", L"Cancel", IDCANCEL, {140, 100, 195, 115}, WS_CHILD | WS_VISIBLE | WS_TABSTOP}});
  HWND window = dialog.CreateModeless(Parent());
  ASSERT_NE(window, nullptr);
  HWND item = ::GetDlgItem(window, 1084);
  ASSERT_NE(item, nullptr);
  ComPtr<IOleObject> control;
  ASSERT_EQ(platform::QueryHostedControl(item, IID_PPV_ARGS(&control)), S_OK);
  ASSERT_NE(Controls().Last(), nullptr);
  EXPECT_EQ(control.Get(), static_cast<IOleObject*>(Controls().Last()));
  EXPECT_EQ(::GetParent(Controls().Last()->ControlWindow()), item);
  ::DestroyWindow(window);
  EXPECT_EQ(Controls().Last()->Calls().back(), "SetClientSite(null)");
}

TEST_F(HostTest, DialogIsNotCreatedWhenItsHostedControlCannotBe) {
  CDialogTemplate dialog(L"host dialog", {200, 120},
                         {{platform::kControlHostClass, L"No.Such.ProgId.1", 1084, {5, 5, 195, 95}}});
  EXPECT_EQ(dialog.CreateModeless(Parent()), nullptr);
}

}  // namespace
}  // namespace kx::test
