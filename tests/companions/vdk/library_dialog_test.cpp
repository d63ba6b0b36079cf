// Dialogs of the window library made from the built resource module through slot 28.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "companions/vdk/probe_handler.h"
#include "companions/vdk/vdk_package.h"
#include "platform/unique_resource.h"

namespace kx::test {
namespace {

class LibraryDialog : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_vdk.IsLoaded());
    ASSERT_NE(m_resources.Get(), nullptr);
  }

  CVdkPackage m_vdk{false};
  CResourceModule m_resources;
  CProbeHandler m_probe{m_vdk};
  CProbeCreation m_creation{m_vdk, m_probe};
};

TEST_F(LibraryDialog, CallbackAttachesTheHandlerBeforeCreationReturnsSoItSeesInitDialog) {
  platform::CWindowHandle dialog(m_creation.Create(m_resources.Get()));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(m_creation.callbackCount, 1);
  EXPECT_EQ(m_creation.windowAtCallback, dialog.Get());
  EXPECT_EQ(m_probe.window, dialog.Get());
  EXPECT_EQ(m_probe.attachCount, 1);
  ASSERT_FALSE(m_probe.messages.empty());
  EXPECT_EQ(m_probe.messages.front(), static_cast<UINT>(WM_INITDIALOG));
  EXPECT_FALSE(::IsWindowVisible(dialog.Get())) << "the dialog is created hidden";
  EXPECT_EQ(::GetParent(dialog.Get()), nullptr);
}

TEST_F(LibraryDialog, MessagesGoToTheNewestHandlerFirstThenToTheOlderThenToDefaultHandling) {
  platform::CWindowHandle dialog(m_creation.Create(m_resources.Get()));
  ASSERT_TRUE(dialog);
  CProbeHandler newer(m_vdk);
  m_vdk.Subclass(m_probe.manager, &newer);
  m_vdk.Subclass(m_probe.manager, &newer);  // attached once only
  EXPECT_EQ(newer.attachCount, 1);
  EXPECT_EQ(newer.window, dialog.Get());

  m_probe.handlesProbe = newer.handlesProbe = true;
  m_probe.probeResult = 11;
  newer.probeResult = 22;
  EXPECT_EQ(::SendMessageW(dialog.Get(), kMsgProbe, 0, 0), 22);
  EXPECT_EQ(m_probe.Count(kMsgProbe), 0u) << "a handled message goes no further";

  newer.handlesProbe = false;
  EXPECT_EQ(::SendMessageW(dialog.Get(), kMsgProbe, 0, 0), 11);
  EXPECT_EQ(newer.Count(kMsgProbe), 2u);

  // What no handler handles gets the dialog's default handling: here its caption.
  wchar_t caption[64] = {};
  ::GetWindowTextW(dialog.Get(), caption, 64);
  EXPECT_STREQ(caption, L"Sign In");
  EXPECT_GT(m_probe.Count(WM_GETTEXT), 0u);

  m_vdk.Unsubclass(m_probe.manager, &newer);
  ::SendMessageW(dialog.Get(), kMsgProbe, 0, 0);
  EXPECT_EQ(newer.Count(kMsgProbe), 2u) << "a detached handler gets nothing";
  EXPECT_EQ(m_probe.Count(kMsgProbe), 2u);
}

TEST_F(LibraryDialog, TheWebViewControlFillsTheClientAreaAsTheDialogResizes) {
  platform::CWindowHandle dialog(m_creation.Create(m_resources.Get()));
  ASSERT_TRUE(dialog);
  HWND control = ::GetDlgItem(dialog.Get(), static_cast<int>(vdk::kWebViewControlId));
  ASSERT_NE(control, nullptr);
  for (SIZE size : {SIZE{640, 480}, SIZE{1000, 700}, SIZE{320, 240}}) {
    ::SetWindowPos(dialog.Get(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{}, inner{};
    ::GetClientRect(dialog.Get(), &client);
    ::GetClientRect(control, &inner);
    EXPECT_EQ(inner.right, client.right) << size.cx;
    EXPECT_EQ(inner.bottom, client.bottom) << size.cy;
  }
}

TEST_F(LibraryDialog, AHandlerMayDetachAfterTheWindowIsDestroyed) {
  HWND dialog = m_creation.Create(m_resources.Get());
  ASSERT_NE(dialog, nullptr);
  void* manager = m_probe.manager;
  ASSERT_TRUE(::DestroyWindow(dialog));
  EXPECT_EQ(m_probe.Count(WM_NCDESTROY), 1u);
  EXPECT_EQ(m_vdk.GetHWND(manager), nullptr);

  // As the sign-in dialog's destructor does: detach after the window went.
  m_vdk.Unsubclass(manager, &m_probe);
  EXPECT_EQ(m_vdk.GetHWND(manager), nullptr);
  m_vdk.Unsubclass(manager, &m_probe);  // the manager is gone now: nothing happens
  CProbeHandler late(m_vdk);
  m_vdk.Subclass(manager, &late);
  EXPECT_EQ(late.attachCount, 0);
}

TEST_F(LibraryDialog, PointersThatAreNoWindowManagerAreIgnored) {
  int notAManager = 0;
  EXPECT_EQ(m_vdk.GetHWND(&notAManager), nullptr);
  EXPECT_EQ(m_vdk.GetHWND(nullptr), nullptr);
  m_vdk.Subclass(&notAManager, &m_probe);
  m_vdk.Unsubclass(&notAManager, &m_probe);
  EXPECT_EQ(m_probe.attachCount, 0);
  EXPECT_EQ(notAManager, 0);
}

struct NoDialogCase {
  const char* name;
  bool withModule;
  UINT templateId;
};

class LibraryDialogRefused : public LibraryDialog, public testing::WithParamInterface<NoDialogCase> {};

TEST_P(LibraryDialogRefused, GivesNoWindowAndNoCallback) {
  const NoDialogCase& c = GetParam();
  HWND dialog = m_creation.Create(c.withModule ? m_resources.Get() : nullptr, c.templateId);
  EXPECT_EQ(dialog, nullptr);
  if (dialog) ::DestroyWindow(dialog);
  EXPECT_EQ(m_creation.callbackCount, 0);
  EXPECT_EQ(m_probe.attachCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, LibraryDialogRefused,
    testing::Values(NoDialogCase{"NoResourceModule", false, vdk::kWebViewDialogTemplate},
                    NoDialogCase{"NoSuchTemplate", true, 23999},
                    // The browser-control login dialog names a host class that this process lacks.
                    NoDialogCase{"ControlClassUnknown", true, 1082}),
    [](const testing::TestParamInfo<NoDialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx::test
