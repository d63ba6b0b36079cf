#include "webview_control.h"

#include <wrl/client.h>

#include <array>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>

#include "completion_handler.h"
#include "page_title.h"
#include "platform/module.h"
#include "platform/vdk_library.h"
#include "webview_control_class.h"
#include "webview_loader.h"

namespace kx::vdk {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kClassName[] = L"" VDK_WEBVIEW2_CONTROL_CLASS;
// Posted to itself at creation: the dialog's handlers are attached only after its controls are
// created, so the control starts once the dialog's message loop runs.
constexpr UINT kMsgStart = WM_USER + 1;

void TraceNoBrowser(HRESULT hr) {
  wchar_t line[96] = {};
  std::swprintf(line, std::size(line), L"VDKDll64: the WebView2 control has no browser, hr=0x%08lX\n",
                static_cast<unsigned long>(hr));
  ::OutputDebugStringW(line);
}

class CWebViewControl final : public std::enable_shared_from_this<CWebViewControl> {
 public:
  explicit CWebViewControl(HWND window) : m_hWnd(window) {}

  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_CREATE:
        ::PostMessageW(m_hWnd, kMsgStart, 0, 0);
        break;
      case kMsgStart:
        Start();
        return 0;
      case WM_SIZE:
        FitBrowser();
        break;
      case WM_SETFOCUS:
        if (m_controller) m_controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
        return 0;
      case WM_DESTROY:
        Close();
        break;
      case kMsgGetWebView:
        return reinterpret_cast<LRESULT>(static_cast<IUnknown*>(m_webView.Get()));
      case kMsgNavigate:
        if (!m_webView) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
        if (!wParam) return E_INVALIDARG;
        return m_webView->Navigate(reinterpret_cast<LPCWSTR>(wParam));
      case kMsgGetTitle:
        return FillPageTitle(m_webView.Get(), reinterpret_cast<std::wstring*>(lParam));
      default:
        break;
    }
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
  }

 private:
  enum class State { kCreated, kStarting, kReady, kNoBrowser, kClosed };

  ControlNotification Record(UINT code) const {
    ControlNotification record{};
    record.hwndFrom = m_hWnd;
    record.code = code;
    record.control = m_hWnd;
    record.controlId = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    return record;
  }

  // The parent may destroy this control while it handles the notification.
  void Notify(ControlNotification& record) {
    ::SendMessageW(::GetParent(m_hWnd), kMsgControlNotify, record.controlId,
                   reinterpret_cast<LPARAM>(&record));
  }

  void Start() {
    if (m_state != State::kCreated) return;
    m_state = State::kStarting;

    std::array<wchar_t, kUserDataFolderUnits> folder{};
    ControlNotification ask = Record(kNotifyUserDataFolder);
    ask.buffer = folder.data();
    ask.bufferUnits = folder.size();
    Notify(ask);
    if (m_state != State::kStarting) return;
    folder.back() = L'\0';

    HRESULT failure = S_OK;
    platform::CreateWebView2EnvironmentFn factory = WebView2EnvironmentFactory(&failure);
    if (!factory) return ReportNoBrowser(failure);

    std::weak_ptr<CWebViewControl> weak = weak_from_this();
    ComPtr<CEnvironmentCompletedHandler> handler;
    handler.Attach(
        new CEnvironmentCompletedHandler([weak](HRESULT hr, ICoreWebView2Environment* environment) {
          if (auto self = weak.lock()) self->OnEnvironmentCreated(hr, environment);
        }));
    HRESULT hr = factory(nullptr, folder[0] ? folder.data() : nullptr, nullptr, handler.Get());
    if (FAILED(hr)) ReportNoBrowser(hr);
  }

  void OnEnvironmentCreated(HRESULT hr, ICoreWebView2Environment* environment) {
    if (m_state != State::kStarting) return;
    if (FAILED(hr) || !environment) return ReportNoBrowser(FAILED(hr) ? hr : E_POINTER);
    m_environment = environment;

    std::weak_ptr<CWebViewControl> weak = weak_from_this();
    ComPtr<CControllerCompletedHandler> handler;
    handler.Attach(
        new CControllerCompletedHandler([weak](HRESULT result, ICoreWebView2Controller* controller) {
          if (auto self = weak.lock()) return self->OnControllerCreated(result, controller);
          if (controller) controller->Close();  // the control went away meanwhile
        }));
    hr = m_environment->CreateCoreWebView2Controller(m_hWnd, handler.Get());
    if (FAILED(hr)) ReportNoBrowser(hr);
  }

  void OnControllerCreated(HRESULT hr, ICoreWebView2Controller* controller) {
    if (m_state != State::kStarting) {
      if (controller) controller->Close();
      return;
    }
    if (FAILED(hr) || !controller) return ReportNoBrowser(FAILED(hr) ? hr : E_POINTER);
    m_controller = controller;
    hr = m_controller->get_CoreWebView2(m_webView.ReleaseAndGetAddressOf());
    if (FAILED(hr) || !m_webView) return ReportNoBrowser(FAILED(hr) ? hr : E_POINTER);
    FitBrowser();
    m_controller->put_IsVisible(TRUE);
    m_state = State::kReady;
    ControlNotification ready = Record(kNotifyControlInitialised);
    Notify(ready);
  }

  void ReportNoBrowser(HRESULT hr) {
    if (m_state != State::kStarting) return;
    m_state = State::kNoBrowser;
    ReleaseBrowser();
    TraceNoBrowser(hr);
    ControlNotification none = Record(kNotifyNoBrowser);
    none.value = static_cast<UINT>(hr);
    Notify(none);
  }

  void FitBrowser() {
    if (!m_controller) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_controller->put_Bounds(client);
  }

  void Close() {
    m_state = State::kClosed;
    ReleaseBrowser();
  }

  void ReleaseBrowser() {
    if (m_controller) m_controller->Close();
    m_webView.Reset();
    m_controller.Reset();
    m_environment.Reset();
  }

  HWND m_hWnd;
  State m_state = State::kCreated;
  ComPtr<ICoreWebView2Environment> m_environment;
  ComPtr<ICoreWebView2Controller> m_controller;
  ComPtr<ICoreWebView2> m_webView;
};

// The controls by window, from WM_NCCREATE to WM_NCDESTROY. Each is used only on its window's
// thread; the lock is for the map alone.
std::mutex g_controlsLock;
std::map<HWND, std::shared_ptr<CWebViewControl>> g_controls;

std::shared_ptr<CWebViewControl> ControlOf(HWND window, UINT message) {
  std::lock_guard<std::mutex> lock(g_controlsLock);
  if (message == WM_NCCREATE) g_controls.try_emplace(window, std::make_shared<CWebViewControl>(window));
  auto found = g_controls.find(window);
  if (found == g_controls.end()) return nullptr;
  std::shared_ptr<CWebViewControl> control = found->second;
  if (message == WM_NCDESTROY) g_controls.erase(found);
  return control;
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Held for this message, even if the window ends inside it.
  std::shared_ptr<CWebViewControl> control = ControlOf(window, message);
  if (!control) return ::DefWindowProcW(window, message, wParam, lParam);
  return control->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK WebViewControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return HandleMessage(window, message, wParam, lParam);
  } catch (...) {
    return 0;  // no exception leaves a window procedure
  }
}

}  // namespace

BOOL RegisterWebViewControlClass() {
  HINSTANCE instance = platform::ModuleOfThisCode();
  WNDCLASSEXW existing{sizeof(existing)};
  if (::GetClassInfoExW(instance, kClassName, &existing)) return TRUE;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = WebViewControlProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClassName;
  return ::RegisterClassExW(&wc) != 0;
}

void UnregisterWebViewControlClass() { ::UnregisterClassW(kClassName, platform::ModuleOfThisCode()); }

}  // namespace kx::vdk
