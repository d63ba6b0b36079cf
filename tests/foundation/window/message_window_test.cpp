#include "platform/message_window.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "foundation/window/message_pump.h"
#include "support/debug_output.h"

namespace {

using kx::test::kEndAtQuit;
using kx::test::PumpUntil;

constexpr UINT kThrowMessage = WM_APP + 1;
constexpr UINT kAnswerMessage = WM_APP + 2;
constexpr LRESULT kAnswer = 4242;

class CProbeWindow : public kx::platform::CMessageWindow {
 public:
  ~CProbeWindow() override { DestroyMessageWindow(); }

  bool Create(HWND parent = nullptr) {
    kx::platform::WindowClassSpec windowClass;
    windowClass.name = L"kx.test.probe";
    kx::platform::WindowSpec window;
    window.title = L"probe";
    window.parent = parent;
    return CreateMessageWindow(windowClass, window);
  }
  bool Close() { return CloseMessageWindow(); }

  bool sawDestroy = false;
  bool sawFinal = false;

 private:
  bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
    if (message == WM_DESTROY) sawDestroy = true;
    if (message == kThrowMessage) throw std::runtime_error("refused");
    if (message != kAnswerMessage) return false;
    result = kAnswer;
    return true;
  }
  void OnFinalMessage() noexcept override { sawFinal = true; }
};

TEST(MessageWindow, MessagesReachTheObjectAndTheRestGetDefaultProcessing) {
  CProbeWindow probe;
  ASSERT_TRUE(probe.Create());
  EXPECT_EQ(::SendMessageW(probe.GetHwnd(), kAnswerMessage, 0, 0), kAnswer);
  wchar_t text[16] = {};
  EXPECT_EQ(::SendMessageW(probe.GetHwnd(), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, L"probe");
  EXPECT_FALSE(probe.Create());  // one window per object
}

TEST(MessageWindow, AnExceptionDoesNotLeaveTheWindowProcedure) {
  kx::test::CDebugOutputCapture debug;
  CProbeWindow probe;
  ASSERT_TRUE(probe.Create());
  EXPECT_EQ(::SendMessageW(probe.GetHwnd(), kThrowMessage, 0, 0), 0);
  EXPECT_TRUE(debug.Contains("exception"));
  EXPECT_EQ(::SendMessageW(probe.GetHwnd(), kAnswerMessage, 0, 0), kAnswer);
}

TEST(MessageWindow, AMessageOnlyWindowWorksToo) {
  CProbeWindow probe;
  ASSERT_TRUE(probe.Create(HWND_MESSAGE));
  EXPECT_EQ(::SendMessageW(probe.GetHwnd(), kAnswerMessage, 0, 0), kAnswer);
  EXPECT_EQ(::FindWindowExW(HWND_MESSAGE, nullptr, L"kx.test.probe", L"probe"), probe.GetHwnd());
}

TEST(MessageWindow, AWindowDestroyedByOthersDetachesItsObject) {
  CProbeWindow probe;
  ASSERT_TRUE(probe.Create());
  const HWND hWnd = probe.GetHwnd();
  ASSERT_TRUE(::DestroyWindow(hWnd));
  EXPECT_TRUE(probe.sawDestroy);
  EXPECT_TRUE(probe.sawFinal);
  EXPECT_EQ(probe.GetHwnd(), nullptr);
  EXPECT_TRUE(probe.Create());  // and it may make a new one
}

TEST(MessageWindow, CloseKeepsTheObjectAttachedUntilTheWindowIsGone) {
  CProbeWindow probe;
  ASSERT_TRUE(probe.Create());
  EXPECT_TRUE(probe.Close());
  EXPECT_TRUE(probe.sawDestroy);
  EXPECT_TRUE(probe.sawFinal);
  EXPECT_EQ(probe.GetHwnd(), nullptr);
}

TEST(MessageWindow, DestroyedOnAnotherThreadTheWindowEndsOnItsOwnThread) {
  auto probe = std::make_unique<CProbeWindow>();
  ASSERT_TRUE(probe->Create());
  const HWND hWnd = probe->GetHwnd();
  std::thread other([&] { probe.reset(); });
  other.join();
  EXPECT_TRUE(::IsWindow(hWnd));  // only its own thread may destroy it
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }, kEndAtQuit));
}

TEST(MessageWindow, ClosedFromAnotherThreadTheObjectSeesTheEnd) {
  CProbeWindow probe;
  ASSERT_TRUE(probe.Create());
  bool closed = false;
  std::thread other([&] { closed = probe.Close(); });
  other.join();
  EXPECT_TRUE(closed);
  EXPECT_TRUE(PumpUntil([&] { return probe.sawFinal; }, kEndAtQuit));
  EXPECT_TRUE(probe.sawDestroy);
  EXPECT_EQ(probe.GetHwnd(), nullptr);
}

}  // namespace
