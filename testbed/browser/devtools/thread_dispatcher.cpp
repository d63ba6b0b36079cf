#include "thread_dispatcher.h"

namespace kx::devtools {
namespace {

constexpr wchar_t kClassName[] = L"KxDevToolsDispatcher";
constexpr UINT kRunMessage = WM_APP + 1;

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

}  // namespace

CThreadDispatcher::CThreadDispatcher() {
  HINSTANCE instance = ThisModule();
  WNDCLASSEXW existing{sizeof(existing)};
  // A library unloaded from this address may have left its class behind, pointing at its code.
  if (::GetClassInfoExW(instance, kClassName, &existing) && existing.lpfnWndProc != WindowProc)
    ::UnregisterClassW(kClassName, instance);
  if (!::GetClassInfoExW(instance, kClassName, &existing)) {
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
  }
  m_window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
  std::lock_guard lock(m_queue->lock);
  m_queue->window = m_window;
}

CThreadDispatcher::~CThreadDispatcher() {
  std::deque<Work> dropped;
  {
    std::lock_guard lock(m_queue->lock);
    m_queue->window = nullptr;
    dropped.swap(m_queue->work);
  }
  if (m_window) ::DestroyWindow(m_window);
}

CThreadDispatcher::CPoster CThreadDispatcher::Poster() const {
  CPoster poster;
  poster.m_queue = m_queue;
  return poster;
}

bool CThreadDispatcher::CPoster::Post(Work work) const {
  if (!m_queue) return false;
  std::unique_lock lock(m_queue->lock);
  if (!m_queue->window) return false;
  m_queue->work.push_back(std::move(work));
  HWND window = m_queue->window;
  lock.unlock();
  return ::PostMessageW(window, kRunMessage, 0, 0) != FALSE;
}

void CThreadDispatcher::RunQueued(const std::shared_ptr<CQueue>& queue) {
  for (;;) {
    Work work;
    {
      std::lock_guard lock(queue->lock);
      // Work may have destroyed the dispatcher; then the rest is dropped.
      if (!queue->window || queue->work.empty()) return;
      work = std::move(queue->work.front());
      queue->work.pop_front();
    }
    try {
      work();
    } catch (...) {
      // Work is the stand-ins' own; an exception must not unwind through the message loop.
    }
  }
}

LRESULT CALLBACK CThreadDispatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (message == kRunMessage) {
    auto* self = reinterpret_cast<CThreadDispatcher*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) RunQueued(std::shared_ptr<CQueue>(self->m_queue));
    return 0;
  }
  if (message == WM_DESTROY) ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kx::devtools
