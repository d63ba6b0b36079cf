// The document host handler: DPI-aware rendering, and the control's own defaults for the rest.
#include "signin/dialogs/browser_control/ui_handler.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <mshtmhst.h>

namespace kx::test {
namespace {

TEST(UIHandlerTest, AddsDpiAwarenessToTheControlsFlags) {
  UIHandler handler;
  DOCHOSTUIINFO info{sizeof(info)};
  info.dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
  EXPECT_EQ(handler.GetHostInfo(&info), S_OK);
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | 0x40000000));
}

TEST(UIHandlerTest, AnswersOnlyItsOwnInterfacesAndLeavesTheRestToTheControl) {
  UIHandler handler;
  void* out = nullptr;
  EXPECT_EQ(handler.QueryInterface(IID_IDocHostUIHandler, &out), S_OK);
  EXPECT_EQ(out, static_cast<IDocHostUIHandler*>(&handler));
  EXPECT_EQ(handler.QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(handler.QueryInterface(IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(handler.AddRef(), 1u);
  EXPECT_EQ(handler.Release(), 0u);
  POINT pt{};
  MSG msg{};
  EXPECT_EQ(handler.ShowContextMenu(0, &pt, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(handler.TranslateAccelerator(&msg, nullptr, 0), E_NOTIMPL);
  EXPECT_EQ(handler.GetExternal(nullptr), E_NOTIMPL);
}

}  // namespace
}  // namespace kx::test
