#include "foundation/window/message_pump.h"

namespace kx::test {
namespace {

// False when a quit message was met.
bool DispatchQueued() {
  MSG msg{};
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}

LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) return 1;
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD limitMs) {
  const ULONGLONG deadline = ::GetTickCount64() + limitMs;
  for (;;) {
    if (!DispatchQueued()) return done();
    if (done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

void PumpPending() { DispatchQueued(); }

CRefuseWindowCreation::CRefuseWindowCreation()
    : m_hHook(::SetWindowsHookExW(WH_CBT, &RefuseCreation, nullptr, ::GetCurrentThreadId())) {}

CRefuseWindowCreation::~CRefuseWindowCreation() {
  if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
}

}  // namespace kx::test
