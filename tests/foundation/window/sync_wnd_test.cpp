#include "foundation/window/sync_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/window/message_pump.h"

namespace {

using kx::test::kEndAtQuit;
using kx::test::PumpPending;
using kx::test::PumpUntil;

// A class name of its own per test, as the module's users make them.
std::wstring ClassName(const wchar_t* test) { return std::wstring(L"kx.test.sync.") + test; }

bool QueueHoldsSyncCall() {
  MSG msg{};
  return ::PeekMessageW(&msg, nullptr, WM_SYNCCALL, WM_SYNCCALL, PM_NOREMOVE) != FALSE;
}

TEST(SyncWnd, PostsFromAWorkerRunInPostingOrderOnTheCreatingThread) {
  CSyncWnd wnd(ClassName(L"order").c_str());
  ASSERT_NE(wnd.GetHwnd(), nullptr);
  std::vector<int> ran;
  std::vector<DWORD> threads;
  std::thread worker([&] {
    for (int i = 1; i <= 3; ++i) {
      wnd.Post([&, i] {
        ran.push_back(i);
        threads.push_back(::GetCurrentThreadId());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs before the loop gets to it
  ASSERT_TRUE(PumpUntil([&] { return ran.size() == 3; }, kEndAtQuit));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  for (DWORD id : threads) EXPECT_EQ(id, ::GetCurrentThreadId());
}

TEST(SyncWnd, ACallablePostedWhileOneRunsWaitsForItToReturn) {
  CSyncWnd wnd(ClassName(L"nested").c_str());
  std::vector<std::string> steps;
  wnd.Post([&] {
    steps.push_back("outer begins");
    wnd.Post([&] { steps.push_back("inner"); });
    steps.push_back("outer ends");
  });
  ASSERT_TRUE(PumpUntil([&] { return steps.size() == 3; }, kEndAtQuit));
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begins", "outer ends", "inner"}));
}

TEST(SyncWnd, SyncCallMessagesFromOthersRunNothingOfTheirs) {
  CSyncWnd wnd(ClassName(L"foreign").c_str());
  bool foreignRan = false;
  std::function<void()> foreign = [&] { foreignRan = true; };
  const WPARAM pointers[] = {reinterpret_cast<WPARAM>(&foreign), 0xFEEEFEEEu, 1};
  for (WPARAM wParam : pointers) ASSERT_TRUE(::PostMessageW(wnd.GetHwnd(), WM_SYNCCALL, wParam, 0));
  bool ownRan = false;
  wnd.Post([&] { ownRan = true; });
  ASSERT_TRUE(PumpUntil([&] { return ownRan && !QueueHoldsSyncCall(); }, kEndAtQuit));
  EXPECT_FALSE(foreignRan);
}

TEST(SyncWnd, CallablesPendingAtDestructionAreFreedWithoutRunning) {
  auto token = std::make_shared<int>(0);
  HWND hWnd = nullptr;
  {
    CSyncWnd wnd(ClassName(L"pending").c_str());
    hWnd = wnd.GetHwnd();
    for (int i = 0; i < 3; ++i) wnd.Post([token] { ++*token; });
    EXPECT_EQ(token.use_count(), 4);
  }
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(::IsWindow(hWnd));
  PumpPending(kEndAtQuit);
  EXPECT_EQ(*token, 0);
}

TEST(SyncWnd, WithoutAWindowPostPostsNothingAndFreesTheCallable) {
  PumpPending(kEndAtQuit);
  std::unique_ptr<CSyncWnd> wnd;
  {
    kx::test::CRefuseWindowCreation refuse;
    ASSERT_TRUE(refuse.IsActive());
    wnd = std::make_unique<CSyncWnd>(ClassName(L"nowindow").c_str());
  }
  EXPECT_EQ(wnd->GetHwnd(), nullptr);
  auto token = std::make_shared<int>(0);
  wnd->Post([token] { ++*token; });
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_FALSE(QueueHoldsSyncCall());

  // The window can still be made later.
  EXPECT_TRUE(wnd->Create());
  wnd->Post([token] { ++*token; });
  ASSERT_TRUE(PumpUntil([&] { return *token == 1; }, kEndAtQuit));
}

TEST(SyncWnd, ACallableThatThrowsDoesNotStopTheNextOne) {
  CSyncWnd wnd(ClassName(L"throws").c_str());
  bool nextRan = false;
  wnd.Post([] { throw std::runtime_error("refused"); });
  wnd.Post([] { throw 7; });
  wnd.Post([&] { nextRan = true; });
  EXPECT_TRUE(PumpUntil([&] { return nextRan; }, kEndAtQuit));
}

TEST(SyncWnd, ACallableMayDestroyTheWindowThatRunsIt) {
  auto wnd = std::make_unique<CSyncWnd>(ClassName(L"selfdestroy").c_str());
  const HWND hWnd = wnd->GetHwnd();
  auto token = std::make_shared<int>(0);
  bool destroyed = false;
  wnd->Post([&] {
    wnd.reset();
    destroyed = true;
  });
  wnd->Post([token] { ++*token; });
  ASSERT_TRUE(PumpUntil([&] { return destroyed && !::IsWindow(hWnd); }, kEndAtQuit));
  PumpPending(kEndAtQuit);
  EXPECT_EQ(*token, 0);
  EXPECT_EQ(token.use_count(), 1);
}

TEST(SyncWnd, ReleasedLastOnAWorkerItsWindowEndsOnItsOwnThread) {
  auto wnd = std::make_shared<CSyncWnd>(ClassName(L"workerrelease").c_str());
  const HWND hWnd = wnd->GetHwnd();
  auto token = std::make_shared<int>(0);
  wnd->Post([token] { ++*token; });
  std::thread worker([last = std::move(wnd)]() mutable { last.reset(); });
  worker.join();
  EXPECT_EQ(token.use_count(), 1);  // freed by the releasing thread
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }, kEndAtQuit));
  EXPECT_EQ(*token, 0);
}

TEST(SyncWnd, TwoWindowsMayShareAClassName) {
  CSyncWnd first(ClassName(L"shared").c_str());
  CSyncWnd second(ClassName(L"shared").c_str());
  ASSERT_NE(first.GetHwnd(), nullptr);
  ASSERT_NE(second.GetHwnd(), nullptr);
  int ran = 0;
  first.Post([&] { ++ran; });
  second.Post([&] { ++ran; });
  EXPECT_TRUE(PumpUntil([&] { return ran == 2; }, kEndAtQuit));
}

TEST(SyncWnd, TheWindowIsAHiddenTopLevelWindowOfTheGivenClass) {
  CSyncWnd wnd(ClassName(L"shape").c_str());
  const HWND hWnd = wnd.GetHwnd();
  wchar_t text[64] = {};
  ASSERT_GT(::GetClassNameW(hWnd, text, 64), 0);
  EXPECT_STREQ(text, ClassName(L"shape").c_str());
  ASSERT_GT(::GetWindowTextW(hWnd, text, 64), 0);
  EXPECT_STREQ(text, L"zebulink.helper.wnd");
  EXPECT_FALSE(::IsWindowVisible(hWnd));
  EXPECT_EQ(::GetAncestor(hWnd, GA_PARENT), ::GetDesktopWindow());
  EXPECT_EQ(::GetWindowThreadProcessId(hWnd, nullptr), ::GetCurrentThreadId());
}

}  // namespace
