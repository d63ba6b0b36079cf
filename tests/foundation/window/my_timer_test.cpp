#include "foundation/window/my_timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "foundation/window/message_pump.h"

namespace {

using kx::test::kEndAtQuit;
using kx::test::PumpPending;
using kx::test::PumpUntil;

constexpr UINT kTimerId = 1002;
constexpr UINT kLongPeriod = 3600000;  // ticks in these tests are posted by hand

struct Tick {
  WPARAM id;
  DWORD thread;
};

// Records its ticks; a test may give it something to do on each.
template <int Kind>
class CRecordingOwner : public CMyTimer<CRecordingOwner<Kind>> {
 public:
  CRecordingOwner() : CMyTimer<CRecordingOwner<Kind>>(this) {}
  void OnTimer(UINT message, WPARAM timerId, LPARAM, BOOL&) override {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    ticks.push_back({timerId, ::GetCurrentThreadId()});
    if (onTick) onTick();
  }
  std::vector<Tick> ticks;
  std::function<void()> onTick;
};
using COwner = CRecordingOwner<1>;
using COtherOwner = CRecordingOwner<2>;

void PostTick(HWND hWnd, UINT id = kTimerId) { ASSERT_TRUE(::PostMessageW(hWnd, WM_TIMER, id, 0)); }

size_t QueuedTimerMessages(HWND hWnd) {
  size_t count = 0;
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.hwnd == hWnd) ++count;
  }
  return count;
}

TEST(MyTimer, TicksOfTheSystemTimerReachOnTimerOnTheCreatingThread) {
  COwner owner;
  EXPECT_EQ(owner.GetTimerWindow(), nullptr);
  EXPECT_NE(owner.SetTimer(kTimerId, 10), 0u);
  ASSERT_TRUE(PumpUntil([&] { return owner.ticks.size() >= 3; }, kEndAtQuit));
  for (const Tick& tick : owner.ticks) {
    EXPECT_EQ(tick.id, kTimerId);
    EXPECT_EQ(tick.thread, ::GetCurrentThreadId());
  }
  ::KillTimer(owner.GetTimerWindow(), kTimerId);
}

TEST(MyTimer, TheTimerWindowIsAHiddenCaptionWindowMadeOnce) {
  COwner owner;
  ASSERT_NE(owner.SetTimer(1, kLongPeriod), 0u);
  const HWND hWnd = owner.GetTimerWindow();
  ASSERT_NE(owner.SetTimer(2, kLongPeriod), 0u);
  EXPECT_EQ(owner.GetTimerWindow(), hWnd);
  wchar_t text[64] = {};
  ASSERT_GT(::GetClassNameW(hWnd, text, 64), 0);
  EXPECT_STREQ(text, L"MyTimerModule");
  ASSERT_GT(::GetWindowTextW(hWnd, text, 64), 0);
  EXPECT_STREQ(text, L"MyTimerMsgWnd");
  EXPECT_FALSE(::IsWindowVisible(hWnd));
  EXPECT_EQ(::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
  EXPECT_EQ(::GetClassLongPtrW(hWnd, GCL_STYLE),
            static_cast<ULONG_PTR>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
}

TEST(MyTimer, DestroyingAnOwnerRemovesItsQueuedTicks) {
  PumpPending(kEndAtQuit);
  HWND hWnd = nullptr;
  int ticks = 0;
  {
    COwner owner;
    owner.onTick = [&] { ++ticks; };
    ASSERT_NE(owner.SetTimer(kTimerId, kLongPeriod), 0u);
    hWnd = owner.GetTimerWindow();
    PostTick(hWnd);
    PostTick(hWnd);
  }
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(QueuedTimerMessages(hWnd), 0u);
  EXPECT_EQ(ticks, 0);
}

TEST(MyTimer, AQuitMessageInTheQueueSurvivesTheOwnersDestruction) {
  PumpPending(kEndAtQuit);
  HWND hWnd = nullptr;
  {
    COwner owner;
    ASSERT_NE(owner.SetTimer(kTimerId, kLongPeriod), 0u);
    hWnd = owner.GetTimerWindow();
    PostTick(hWnd);
    ::PostQuitMessage(42);
    PostTick(hWnd);
  }
  EXPECT_EQ(QueuedTimerMessages(hWnd), 0u);
  MSG msg{};
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST(MyTimer, WhileOnTimerRunsANestedLoopTicksOfTheSameOwnerTypeAreDropped) {
  COwner running, sameType;
  COtherOwner otherType;
  for (auto* owner : {static_cast<CMyTimer<COwner>*>(&running), static_cast<CMyTimer<COwner>*>(&sameType)})
    ASSERT_NE(owner->SetTimer(kTimerId, kLongPeriod), 0u);
  ASSERT_NE(otherType.SetTimer(kTimerId, kLongPeriod), 0u);

  bool nestedLoopDone = false;
  running.onTick = [&] {
    if (running.ticks.size() > 1) return;  // a re-entered tick fails below instead of recursing
    // As a modal dialog would: a loop of its own inside OnTimer.
    PostTick(sameType.GetTimerWindow());
    PostTick(running.GetTimerWindow());
    PostTick(otherType.GetTimerWindow());
    nestedLoopDone = PumpUntil([&] { return !otherType.ticks.empty(); }, kEndAtQuit);
  };
  PostTick(running.GetTimerWindow());
  ASSERT_TRUE(PumpUntil([&] { return !running.ticks.empty(); }, kEndAtQuit));
  EXPECT_TRUE(nestedLoopDone);
  EXPECT_EQ(running.ticks.size(), 1u);
  EXPECT_TRUE(sameType.ticks.empty());
  EXPECT_EQ(otherType.ticks.size(), 1u);

  // Once the first OnTimer has returned, ticks arrive again.
  running.onTick = nullptr;
  PostTick(sameType.GetTimerWindow());
  EXPECT_TRUE(PumpUntil([&] { return sameType.ticks.size() == 1; }, kEndAtQuit));
}

TEST(MyTimer, AnOnTimerThatThrowsDoesNotBlockLaterTicks) {
  COwner owner;
  ASSERT_NE(owner.SetTimer(kTimerId, kLongPeriod), 0u);
  owner.onTick = [&] {
    if (owner.ticks.size() == 1) throw std::runtime_error("refused");
  };
  PostTick(owner.GetTimerWindow());
  PostTick(owner.GetTimerWindow());
  EXPECT_TRUE(PumpUntil([&] { return owner.ticks.size() == 2; }, kEndAtQuit));
}

TEST(MyTimer, SetTimerWithoutAWindowReturnsZero) {
  COwner owner;
  {
    kx::test::CRefuseWindowCreation refuse;
    ASSERT_TRUE(refuse.IsActive());
    EXPECT_EQ(owner.SetTimer(kTimerId, 10), 0u);
    EXPECT_EQ(owner.GetTimerWindow(), nullptr);
  }
  // A later call makes the window.
  EXPECT_NE(owner.SetTimer(kTimerId, kLongPeriod), 0u);
  EXPECT_NE(owner.GetTimerWindow(), nullptr);
}

}  // namespace
