// The owners of user-interface resources free what they hold when they go, and not before.
#include "platform/ui_resources.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace kx::platform;

constexpr int kSide = 16;

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) {
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(UiResources, AnImageListAndItsBitmapsGoWithTheirOwner) {
  CImageList list(ImageList_Create(kSide, kSide, ILC_COLOR32 | ILC_MASK, 1, 0));
  ASSERT_TRUE(list);
  const HDC screen = ::GetDC(nullptr);
  const HBITMAP frame = ::CreateCompatibleBitmap(screen, kSide, kSide);
  ::ReleaseDC(nullptr, screen);
  ASSERT_EQ(ImageList_Add(list.Get(), frame, nullptr), 0);
  ::DeleteObject(frame);  // the list keeps its own copy
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list.Get(), 0, &info));
  ASSERT_EQ(::GetObjectType(info.hbmImage), static_cast<DWORD>(OBJ_BITMAP));

  CImageList moved(std::move(list));
  EXPECT_FALSE(list);
  EXPECT_EQ(::GetObjectType(info.hbmImage), static_cast<DWORD>(OBJ_BITMAP)) << "a move frees nothing";
  moved.Reset();
  EXPECT_EQ(::GetObjectType(info.hbmImage), 0u);
}

TEST(UiResources, AFontGoesWithItsOwner) {
  HFONT held = nullptr;
  {
    const CFontHandle font(
        ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    held = font.Get();
    ASSERT_EQ(::GetObjectType(held), static_cast<DWORD>(OBJ_FONT));
  }
  EXPECT_EQ(::GetObjectType(held), 0u);
}

TEST(UiResources, AnIconGoesWithItsOwner) {
  const BYTE andMask[kSide * kSide / 8] = {};
  const BYTE xorMask[kSide * kSide / 8] = {};
  HICON held = nullptr;
  {
    const CIconHandle icon(::CreateIcon(nullptr, kSide, kSide, 1, 1, andMask, xorMask));
    held = icon.Get();
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(held, &info));
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
  }
  ICONINFO info{};
  EXPECT_FALSE(::GetIconInfo(held, &info));
}

TEST(UiResources, AHookIsRemovedWithItsOwnerOrAtOnceWithItsResult) {
  HHOOK held = nullptr;
  {
    const CHookHandle hook(::SetWindowsHookExW(WH_GETMESSAGE, &PassOn, nullptr, ::GetCurrentThreadId()));
    held = hook.Get();
    ASSERT_NE(held, nullptr);
  }
  EXPECT_FALSE(::UnhookWindowsHookEx(held)) << "it was removed already";

  CHookHandle hook(::SetWindowsHookExW(WH_GETMESSAGE, &PassOn, nullptr, ::GetCurrentThreadId()));
  held = hook.Get();
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(UnhookNow(hook));
  EXPECT_FALSE(hook);
  EXPECT_FALSE(::UnhookWindowsHookEx(held));
}

}  // namespace
