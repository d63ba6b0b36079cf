#include "support/refuse_window_class.h"

#include <string_view>
#include <utility>

namespace kx::test {
namespace {

// The hook procedure has no context of its own: the class and the count are the thread's.
thread_local std::wstring t_className;
thread_local int t_refused = 0;

LRESULT CALLBACK RefuseClass(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    wchar_t name[256] = {};
    if (::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 256) > 0 &&
        std::wstring_view(name).starts_with(t_className)) {
      ++t_refused;
      return 1;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

CRefuseWindowClass::CRefuseWindowClass(std::wstring classNamePrefix) {
  t_className = std::move(classNamePrefix);
  t_refused = 0;
  m_hHook = ::SetWindowsHookExW(WH_CBT, &RefuseClass, nullptr, ::GetCurrentThreadId());
}

CRefuseWindowClass::~CRefuseWindowClass() {
  if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
  t_className.clear();
}

int CRefuseWindowClass::Refused() const { return t_refused; }

}  // namespace kx::test
