/*
 * Installs a CBT hook on the current thread and removes it with its owning object.
 */
#include "foundation/window/message_pump.h"

namespace kx::test {
namespace {

LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam) {
  // Nonzero vetoes the creation; other codes go on down the hook chain.
  if (code == HCBT_CREATEWND) return 1;
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

CRefuseWindowCreation::CRefuseWindowCreation()
    : m_hHook(::SetWindowsHookExW(WH_CBT, &RefuseCreation, nullptr, ::GetCurrentThreadId())) {}

CRefuseWindowCreation::~CRefuseWindowCreation() {
  if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
}

}  // namespace kx::test
