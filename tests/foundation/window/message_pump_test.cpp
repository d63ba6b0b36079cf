// The shared message loop that every test waits in (support/pump/message_pump.h): what it does with
// a quit request, that it ends on time even when the queue never empties, and that it waits for a
// handle that only a dispatched message sets.
#include "support/pump/message_pump.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/message_window.h"
#include "platform/unique_resource.h"

namespace {

using kx::test::PumpOptions;
using kx::test::PumpPending;
using kx::test::PumpUntil;
using kx::test::PumpUntilSignalled;

constexpr UINT kCountMessage = WM_APP + 1;   // counted
constexpr UINT kRepostMessage = WM_APP + 2;  // counted and posted again: the queue never empties
constexpr UINT kSignalMessage = WM_APP + 3;  // sets the event in lParam

// A window that counts what reaches it.
class CCountingWindow : public kx::platform::CMessageWindow {
 public:
  CCountingWindow() {
    kx::platform::WindowClassSpec windowClass;
    windowClass.name = L"kx.test.pump";
    CreateMessageWindow(windowClass, kx::platform::WindowSpec{});
  }
  ~CCountingWindow() override { DestroyMessageWindow(); }
  HWND Get() const { return GetHwnd(); }

  int count = 0;

 private:
  bool OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
      case kRepostMessage:
        ::PostMessageW(GetHwnd(), kRepostMessage, 0, 0);
        [[fallthrough]];
      case kCountMessage:
        ++count;
        return true;
      case kSignalMessage:
        ::SetEvent(reinterpret_cast<HANDLE>(lParam));
        return true;
      default:
        return false;
    }
  }
};

class MessagePump : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(m_window.Get(), nullptr);
    PumpPending();
  }

  CCountingWindow m_window;
};

TEST_F(MessagePump, AQuitRequestEndsTheWaitAndStaysQueuedOnlyWhenAskedTo) {
  constexpr PumpOptions kPlain{};
  constexpr PumpOptions kEndAtQuit{.endAtQuit = true};
  struct Case {
    const char* name;
    std::function<bool()> pump;
    bool returned;
    bool stillQueued;
  };
  const Case cases[] = {
      {"pending, plain", [&] { return PumpPending(kPlain); }, true, false},
      {"pending, endAtQuit", [&] { return PumpPending(kEndAtQuit); }, false, true},
      {"until, endAtQuit", [&] { return PumpUntil([] { return false; }, kEndAtQuit); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_window.count = 0;
    ::PostQuitMessage(3);
    // Posted after the quit request, yet taken first: a quit request waits for an empty queue.
    ::PostMessageW(m_window.Get(), kCountMessage, 0, 0);
    EXPECT_EQ(c.pump(), c.returned);
    EXPECT_EQ(m_window.count, 1);
    MSG msg{};
    const bool queued = ::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(queued, c.stillQueued);
    if (queued) EXPECT_EQ(msg.wParam, 3u);
  }
}

TEST_F(MessagePump, TheDeadlineEndsAWaitWhoseQueueNeverEmpties) {
  ::PostMessageW(m_window.Get(), kRepostMessage, 0, 0);
  EXPECT_FALSE(PumpUntil([] { return false; }, 50));
  EXPECT_GT(m_window.count, 1) << "messages were dispatched meanwhile";
  // Each one dispatched posts the next: take the one left away without dispatching it.
  MSG msg{};
  EXPECT_TRUE(::PeekMessageW(&msg, m_window.Get(), kRepostMessage, kRepostMessage, PM_REMOVE));
}

TEST_F(MessagePump, WaitsForAHandleThatOnlyADispatchedMessageSets) {
  const kx::platform::CHandle event(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  ASSERT_TRUE(event);
  ::PostMessageW(m_window.Get(), kSignalMessage, 0, reinterpret_cast<LPARAM>(event.Get()));
  EXPECT_TRUE(PumpUntilSignalled(event.Get()));
  EXPECT_EQ(::WaitForSingleObject(event.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the wait took the signal";
  EXPECT_FALSE(PumpUntilSignalled(event.Get(), 0)) << "nothing sets it again";
}

}  // namespace
