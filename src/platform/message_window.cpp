#include "platform/message_window.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/module.h"

namespace kx::platform {
namespace {

// The attached object lives in the window's own extra bytes, which no other code uses.
constexpr int kObjectSlot = 0;
constexpr int kWindowExtraBytes = sizeof(LONG_PTR);

// The classes that this module instance registered, by name.
class CClassRegistry {
 public:
  ~CClassRegistry() {
    // Classes of a DLL outlive its unloading unless it removes them. When the process ends, the
    // system removes them with it.
    if (IsProcessEnding()) return;
    const HINSTANCE instance = CModule::GetModuleInstance();
    for (const std::wstring& name : m_classes) ::UnregisterClassW(name.c_str(), instance);
  }

  bool Ensure(const WindowClassSpec& description, WNDPROC procedure) noexcept {
    if (!description.name || !*description.name) {
      ::SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    try {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_classes.count(description.name)) return true;
      const HINSTANCE instance = CModule::GetModuleInstance();
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.style = description.style;
      wc.lpfnWndProc = procedure;
      wc.cbWndExtra = kWindowExtraBytes;
      wc.hInstance = instance;
      wc.hCursor = description.cursor;
      wc.hbrBackground = description.background;
      wc.lpszClassName = description.name;
      if (!::RegisterClassExW(&wc)) {
        // An earlier load of this module at the same address may have left the class behind;
        // it serves only when it is ours.
        if (::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
        WNDCLASSEXW existing{};
        existing.cbSize = sizeof(existing);
        if (!::GetClassInfoExW(instance, description.name, &existing) || existing.lpfnWndProc != procedure ||
            existing.cbWndExtra < kWindowExtraBytes) {
          ::SetLastError(ERROR_CLASS_ALREADY_EXISTS);
          return false;
        }
      }
      m_classes.emplace(description.name);
      return true;
    } catch (...) {
      ::SetLastError(ERROR_OUTOFMEMORY);
      return false;
    }
  }

 private:
  std::mutex m_lock;
  std::set<std::wstring> m_classes;
};

CClassRegistry& Registry() {
  static CClassRegistry registry;
  return registry;
}

bool IsOwnedByThisThread(HWND hWnd) noexcept {
  return ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

}  // namespace

CMessageWindow::~CMessageWindow() { DestroyMessageWindow(); }

bool CMessageWindow::IsWindowAlive() const noexcept {
  const HWND hWnd = m_hWnd.load();
  return hWnd && ::IsWindow(hWnd);
}

bool CMessageWindow::CreateMessageWindow(const WindowClassSpec& windowClass,
                                         const WindowSpec& window) noexcept {
  if (IsWindowAlive()) {
    ::SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  m_hWnd = nullptr;
  if (!Registry().Ensure(windowClass, &CMessageWindow::WindowProcedure)) return false;
  const HWND hWnd = ::CreateWindowExW(window.exStyle, windowClass.name, window.title ? window.title : L"",
                                      window.style, window.x, window.y, window.width, window.height,
                                      window.parent, nullptr, CModule::GetModuleInstance(), this);
  if (!hWnd) {
    m_hWnd = nullptr;
    return false;
  }
  m_hWnd = hWnd;
  return true;
}

bool CMessageWindow::DestroyMessageWindow() noexcept {
  const HWND hWnd = m_hWnd.load();
  if (!hWnd) return true;
  Detach(hWnd);
  return EndWindow(hWnd);
}

bool CMessageWindow::CloseMessageWindow() noexcept {
  const HWND hWnd = m_hWnd.load();
  return !hWnd || EndWindow(hWnd);
}

bool CMessageWindow::EndWindow(HWND hWnd) noexcept {
  if (!::IsWindow(hWnd)) return true;
  if (IsOwnedByThisThread(hWnd)) return ::DestroyWindow(hWnd) != FALSE;
  // DestroyWindow works only on the owning thread; the default procedure closes the window there.
  return ::PostMessageW(hWnd, WM_CLOSE, 0, 0) != FALSE;
}

void CMessageWindow::Detach(HWND hWnd) noexcept {
  if (AttachedObject(hWnd) == this) ::SetWindowLongPtrW(hWnd, kObjectSlot, 0);
  HWND expected = hWnd;
  m_hWnd.compare_exchange_strong(expected, nullptr);
}

CMessageWindow* CMessageWindow::AttachedObject(HWND hWnd) noexcept {
  return reinterpret_cast<CMessageWindow*>(::GetWindowLongPtrW(hWnd, kObjectSlot));
}

LRESULT CALLBACK CMessageWindow::WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* object = static_cast<CMessageWindow*>(create->lpCreateParams)) {
      ::SetWindowLongPtrW(hWnd, kObjectSlot, reinterpret_cast<LONG_PTR>(object));
      object->m_hWnd = hWnd;
    }
  }
  CMessageWindow* object = AttachedObject(hWnd);
  if (!object) return ::DefWindowProcW(hWnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    object->Detach(hWnd);
    const LRESULT result = ::DefWindowProcW(hWnd, message, wParam, lParam);
    object->OnFinalMessage();
    return result;
  }
  LRESULT result = 0;
  try {
    if (object->OnMessage(message, wParam, lParam, result)) return result;
  } catch (...) {
    ::OutputDebugStringW(L"CMessageWindow: an exception left a message handler; the message was dropped\n");
    return 0;
  }
  return ::DefWindowProcW(hWnd, message, wParam, lParam);
}

}  // namespace kx::platform
