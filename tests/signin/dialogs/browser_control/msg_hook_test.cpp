// The message hook in a host whose loop knows nothing of dialogs: keyboard navigation, the
// pre-translate callback, the messages it leaves alone, and its single process-wide record.
#include "signin/dialogs/browser_control/msg_hook.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixture.h"

namespace kx::test {
namespace {

constexpr int kFirst = 101;
constexpr int kSecond = 102;

struct CallbackLog {
  std::vector<UINT> messages;
  bool consume = false;                    // takes key presses, as the browser control takes its accelerators
  CKXSSOMsgHook* uninstallFrom = nullptr;  // removes the hook from inside the callback
};

BOOL RecordingCallback(MSG* pMsg, void* pContext) {
  auto* log = static_cast<CallbackLog*>(pContext);
  log->messages.push_back(pMsg->message);
  if (log->uninstallFrom != nullptr) log->uninstallFrom->UninstallHook();
  if (!log->consume || pMsg->message != WM_KEYDOWN) return FALSE;
  pMsg->message = WM_NULL;
  return TRUE;
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A dialog with two buttons, made in memory and shown, the first button focused.
class MsgHookTest : public testing::Test {
 protected:
  void SetUp() override {
    struct alignas(DWORD) Template {
      DLGTEMPLATE dialog;
      WORD menu, windowClass, title;
      struct alignas(DWORD) Item {
        DLGITEMTEMPLATE item;
        WORD classMarker, classAtom, text, extra;
      } items[2];
    } tpl{};
    tpl.dialog = {WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 2, 0, 0, 120, 60};
    for (int i = 0; i < 2; ++i) {
      tpl.items[i].item = {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 10, static_cast<short>(10 + 20 * i), 60, 14,
                           static_cast<WORD>(kFirst + i)};
      tpl.items[i].classMarker = 0xFFFF;
      tpl.items[i].classAtom = 0x0080;  // button
    }
    m_hDlg =
        ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &tpl.dialog, nullptr, &PlainDialogProc, 0);
    ASSERT_NE(m_hDlg, nullptr);
    ::SetForegroundWindow(m_hDlg);
    ::SetFocus(::GetDlgItem(m_hDlg, kFirst));
    ASSERT_EQ(::GetFocus(), ::GetDlgItem(m_hDlg, kFirst));
  }
  void TearDown() override {
    m_hook.UninstallHook();
    ::DestroyWindow(m_hDlg);
  }

  // Posts a Tab key to the focused button and lets a plain loop dispatch it.
  void PressTab() {
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    DispatchUntilMarker();
  }
  // A thread message marks the end: the hook leaves it alone, as it belongs to no dialog.
  static void DispatchUntilMarker() {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP, 0, 0);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_APP && msg.hwnd == nullptr) return;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  }
  HWND Button(int id) const { return ::GetDlgItem(m_hDlg, id); }

  HWND m_hDlg = nullptr;
  CKXSSOMsgHook m_hook;
  CallbackLog m_log;
};

TEST_F(MsgHookTest, WithoutTheHookAPlainLoopDoesNotNavigate) {
  PressTab();
  EXPECT_EQ(::GetFocus(), Button(kFirst));
}

TEST_F(MsgHookTest, TabMovesTheFocusThroughTheDialog) {
  ASSERT_TRUE(m_hook.InstallHook(m_hDlg, &RecordingCallback, &m_log));
  PressTab();
  EXPECT_EQ(::GetFocus(), Button(kSecond));
  EXPECT_NE(std::find(m_log.messages.begin(), m_log.messages.end(), static_cast<UINT>(WM_KEYDOWN)),
            m_log.messages.end())
      << "the callback saw the key first";
}

TEST_F(MsgHookTest, AMessageTheCallbackConsumedIsNotNavigated) {
  m_log.consume = true;
  ASSERT_TRUE(m_hook.InstallHook(m_hDlg, &RecordingCallback, &m_log));
  PressTab();
  EXPECT_EQ(::GetFocus(), Button(kFirst));
}

TEST_F(MsgHookTest, CharactersAndClicksPassUntouched) {
  ASSERT_TRUE(m_hook.InstallHook(m_hDlg, &RecordingCallback, &m_log));
  for (const UINT message : {WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_IME_CHAR}) {
    ::PostMessageW(Button(kFirst), message, 'a', 0);
  }
  DispatchUntilMarker();
  for (const UINT message : {WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_IME_CHAR}) {
    EXPECT_EQ(std::find(m_log.messages.begin(), m_log.messages.end(), message), m_log.messages.end())
        << message;
  }
  EXPECT_NE(std::find(m_log.messages.begin(), m_log.messages.end(), static_cast<UINT>(WM_APP)),
            m_log.messages.end());
}

TEST_F(MsgHookTest, ASecondInstallKeepsTheFirstDialog) {
  ASSERT_TRUE(m_hook.InstallHook(m_hDlg, &RecordingCallback, &m_log));
  CKXSSOMsgHook other;
  const HWND otherDialog =
      ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(other.InstallHook(otherDialog, &RecordingCallback, nullptr)) << "a hook is there";
  EXPECT_EQ(CKXSSOMsgHook::HookedDialog(), m_hDlg);
  ::DestroyWindow(otherDialog);
  EXPECT_TRUE(m_hook.UninstallHook());
  EXPECT_EQ(CKXSSOMsgHook::HookedDialog(), nullptr);
  EXPECT_TRUE(m_hook.UninstallHook()) << "nothing to remove is no failure";
}

TEST_F(MsgHookTest, TheCallbackMayRemoveTheHook) {
  m_log.uninstallFrom = &m_hook;
  ASSERT_TRUE(m_hook.InstallHook(m_hDlg, &RecordingCallback, &m_log));
  PressTab();
  EXPECT_EQ(CKXSSOMsgHook::HookedDialog(), nullptr);
  EXPECT_EQ(::GetFocus(), Button(kFirst)) << "no navigation once the hook is gone";
}

}  // namespace
}  // namespace kx::test
