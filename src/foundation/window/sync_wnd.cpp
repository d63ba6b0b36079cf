#include "foundation/window/sync_wnd.h"

#include <deque>
#include <exception>

#include "foundation/trace/trace.h"
#include "platform/message_window.h"

namespace {
constexpr wchar_t kWindowTitle[] = L"zebulink.helper.wnd";
}

// The window and its queue. The window keeps this object alive until it is gone, so a message
// dispatched on the owning thread never meets a destroyed queue, whichever thread lets go of the
// CSyncWnd.
class CSyncWnd::CQueueWindow final : public kx::platform::CMessageWindow {
 public:
  // NULL when the window cannot be created.
  static std::shared_ptr<CQueueWindow> Make(const wchar_t* className) {
    auto window = std::make_shared<CQueueWindow>();
    kx::platform::WindowClassSpec windowClass;
    windowClass.name = className;
    kx::platform::WindowSpec shape;
    shape.title = kWindowTitle;
    if (!window->CreateMessageWindow(windowClass, shape)) {
      KX_TRACE_ERROR("CSyncWnd::Create: the window was not created",
                     KX_NAMED("dwLastError", ::GetLastError()));
      return nullptr;
    }
    window->m_self = window;
    return window;
  }

  // False when the callable was dropped.
  bool Post(std::function<void()>& fn) {
    std::function<void()> dropped;  // destroyed once the lock is released: it may post again
    std::lock_guard<std::mutex> lock(m_lock);
    const HWND hWnd = GetHwnd();
    if (m_bClosed || !hWnd) {
      dropped = std::move(fn);
      return false;
    }
    m_items.push_back(std::move(fn));
    if (!::PostMessageW(hWnd, WM_SYNCCALL, 0, 0)) {
      KX_TRACE_ERROR("CSyncWnd::Post: PostMessage failed", KX_NAMED("dwLastError", ::GetLastError()));
      dropped = std::move(m_items.back());
      m_items.pop_back();
      return false;
    }
    return true;
  }

  // Drops what is pending and ends the window; from any thread.
  bool Close() {
    std::deque<std::function<void()>> dropped;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_bClosed = true;
      dropped.swap(m_items);
    }
    return CloseMessageWindow();
  }

 private:
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    if (message == WM_SYNCCALL) RunNext();
    return false;  // every message, WM_SYNCCALL too, also gets default processing
  }

  void OnFinalMessage() noexcept override {
    // The window's own reference goes last; this may delete the object.
    std::shared_ptr<CQueueWindow> self = std::move(m_self);
  }

  void RunNext() {
    const std::shared_ptr<CQueueWindow> keepAlive = m_self;  // the callable may close the window
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (m_bClosed || m_items.empty()) return;
      fn = std::move(m_items.front());
      m_items.pop_front();
    }
    try {
      fn();
    } catch (const std::exception& e) {
      KX_TRACE_ERROR("CSyncWnd: a posted callable threw", KX_NAMED("what", e.what()));
    } catch (...) {
      KX_TRACE_ERROR("CSyncWnd: a posted callable threw");
    }
  }

  std::mutex m_lock;  // guards m_items and m_bClosed
  std::deque<std::function<void()>> m_items;
  bool m_bClosed = false;
  std::shared_ptr<CQueueWindow> m_self;  // the window's reference; touched on its thread only
};

CSyncWnd::CSyncWnd(const wchar_t* className) : m_strClassName(className) { CSyncWnd::Create(); }

CSyncWnd::~CSyncWnd() { CSyncWnd::Destroy(); }

BOOL CSyncWnd::Create() {
  std::lock_guard<std::mutex> lock(m_lockWindow);
  if (m_spWindow && m_spWindow->IsWindowAlive()) return TRUE;
  m_spWindow = CQueueWindow::Make(m_strClassName.GetString());
  m_hWnd = m_spWindow ? m_spWindow->GetHwnd() : nullptr;
  return m_hWnd != nullptr;
}

BOOL CSyncWnd::Destroy() {
  std::shared_ptr<CQueueWindow> window;
  {
    std::lock_guard<std::mutex> lock(m_lockWindow);
    window = std::move(m_spWindow);
    m_hWnd = nullptr;
  }
  return !window || window->Close();
}

std::shared_ptr<CSyncWnd::CQueueWindow> CSyncWnd::CurrentWindow() const {
  std::lock_guard<std::mutex> lock(m_lockWindow);
  return m_spWindow;
}

void CSyncWnd::Post(std::function<void()> fn) {
  if (!fn) return;
  try {
    if (const std::shared_ptr<CQueueWindow> window = CurrentWindow()) window->Post(fn);
  } catch (const std::bad_alloc&) {
    KX_TRACE_ERROR("CSyncWnd::Post: out of memory; the callable was dropped");
  }
}
