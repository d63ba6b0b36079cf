#include "run_window.h"

#include <utility>

#include "console_text.h"

namespace kxhost {
namespace {

constexpr wchar_t kRunClass[] = L"kxsso-host run";
constexpr wchar_t kParentClass[] = L"kxsso-host";
constexpr int kParentWidth = 640;
constexpr int kParentHeight = 480;

HINSTANCE ThisProgram() { return ::GetModuleHandleW(nullptr); }

bool RegisterOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (::GetClassInfoExW(ThisProgram(), name, &existing)) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ThisProgram();
  windowClass.lpszClassName = name;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  return ::RegisterClassExW(&windowClass) != 0;
}

}  // namespace

CRunWindow::CRunWindow() {
  if (!RegisterOnce(kRunClass, &CRunWindow::WindowProc)) return;
  m_window =
      ::CreateWindowExW(0, kRunClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisProgram(), nullptr);
  if (m_window) ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CRunWindow::~CRunWindow() {
  if (!m_window) return;
  ::SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
  ::DestroyWindow(m_window);
}

void CRunWindow::After(DWORD delayMs, std::function<void()> action) {
  const UINT_PTR id = m_nextId++;
  m_actions[id] = std::move(action);
  // USER_TIMER_MINIMUM is 10 ms; SetTimer raises shorter delays itself.
  ::SetTimer(m_window, id, delayMs, nullptr);
}

bool CRunWindow::Pump(const std::function<bool()>& finished) {
  MSG message{};
  while (!finished()) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // Not ours to swallow: a caller further out may be waiting for it.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return finished();
}

void CRunWindow::OnTimer(UINT_PTR id) {
  ::KillTimer(m_window, id);
  auto found = m_actions.find(id);
  if (found == m_actions.end()) return;
  std::function<void()> action = std::move(found->second);
  m_actions.erase(found);
  action();
}

LRESULT CALLBACK CRunWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CRunWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_TIMER && self) {
    // No exception may leave a window procedure: the frames above belong to the system.
    try {
      self->OnTimer(wParam);
    } catch (...) {
      PrintErrorLine(L"a scheduled call failed");
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

CParentWindow::CParentWindow() {
  if (!RegisterOnce(kParentClass, &::DefWindowProcW)) return;
  m_window =
      ::CreateWindowExW(0, kParentClass, L"kxsso-host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        kParentWidth, kParentHeight, nullptr, nullptr, ThisProgram(), nullptr);
  if (m_window) ::ShowWindow(m_window, SW_SHOWNORMAL);
}

CParentWindow::~CParentWindow() {
  if (m_window) ::DestroyWindow(m_window);
}

}  // namespace kxhost
