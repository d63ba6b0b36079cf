// A fake WebView2Loader.dll for the window library's tests: an environment, a controller and a
// browser, reached by slot as the runtime's are, doing just what the library's control uses. As
// with the runtime, every completion and event arrives later through the calling thread's message
// loop, and the controller puts a window of its own into the parent it was given.
//
// KX_FAKE_WEBVIEW2=no-runtime behaves as a loader without an installed runtime: the call fails
// with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) and the handler is told the same.
#include <windows.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/webview2.h"

namespace {

std::atomic<long> g_liveObjects{0};
HMODULE g_module = nullptr;

constexpr wchar_t kPosterClass[] = L"KxFakeWebView2Poster";
constexpr wchar_t kBrowserClass[] = L"KxFakeWebView2Browser";
constexpr UINT kMsgRun = WM_APP + 1;

// --- later, on this thread -------------------------------------------------------------------

LRESULT CALLBACK PosterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgRun) {
    std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lParam));
    (*work)();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// One thread, the tests' own, uses the fake.
HWND g_poster = nullptr;

HWND Poster() {
  if (g_poster && ::IsWindow(g_poster)) return g_poster;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = PosterProc;
  wc.hInstance = g_module;
  wc.lpszClassName = kPosterClass;
  ::RegisterClassExW(&wc);
  g_poster = ::CreateWindowExW(0, kPosterClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, g_module, nullptr);
  return g_poster;
}

void Later(std::function<void()> work) {
  auto* job = new std::function<void()>(std::move(work));
  if (!::PostMessageW(Poster(), kMsgRun, 0, reinterpret_cast<LPARAM>(job))) delete job;
}

wchar_t* CoTaskCopy(const std::wstring& text) {
  auto* copy = static_cast<wchar_t*>(::CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy) std::wmemcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// --- COM basics ------------------------------------------------------------------------------

template <class Interface>
class CObject : public Interface {
 public:
  CObject() { ++g_liveObjects; }
  virtual ~CObject() { --g_liveObjects; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid != __uuidof(IUnknown) && riid != __uuidof(Interface)) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> m_refs{1};
};

template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* adopt) : p(adopt) {}
  static Ref Share(T* object) {
    if (object) object->AddRef();
    return Ref(object);
  }
  Ref(const Ref& other) : p(other.p) {
    if (p) p->AddRef();
  }
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

#define KX_NOT_USED(n) \
  HRESULT STDMETHODCALLTYPE Slot##n() override { return E_NOTIMPL; }

// --- the browser -----------------------------------------------------------------------------

class CNavigationArgs final : public CObject<ICoreWebView2NavigationCompletedEventArgs> {
 public:
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* isSuccess) override {
    *isSuccess = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override {
    *status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    return S_OK;
  }
};

class CWebView final : public CObject<ICoreWebView2> {
 public:
  explicit CWebView(HWND window) : m_hWnd(window) {}

  KX_NOT_USED(3);
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
    *uri = CoTaskCopy(m_source);
    return *uri ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    if (!uri) return E_INVALIDARG;
    m_source = uri;
    m_title = L"Page at " + m_source;
    if (m_hWnd) ::SetWindowTextW(m_hWnd, m_source.c_str());
    Ref<CWebView> self = Ref<CWebView>::Share(this);
    Later([self] { self->RaiseNavigationCompleted(); });
    return S_OK;
  }
  KX_NOT_USED(6);
  KX_NOT_USED(7);
  KX_NOT_USED(8);
  KX_NOT_USED(9);
  KX_NOT_USED(10);
  KX_NOT_USED(11);
  KX_NOT_USED(12);
  KX_NOT_USED(13);
  KX_NOT_USED(14);
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                    EventRegistrationToken* token) override {
    if (!handler || !token) return E_INVALIDARG;
    token->value = ++m_lastToken;
    m_handlers.emplace(token->value, Ref<ICoreWebView2NavigationCompletedEventHandler>::Share(handler));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) override {
    m_handlers.erase(token.value);
    return S_OK;
  }
  KX_NOT_USED(17);
  KX_NOT_USED(18);
  KX_NOT_USED(19);
  KX_NOT_USED(20);
  KX_NOT_USED(21);
  KX_NOT_USED(22);
  KX_NOT_USED(23);
  KX_NOT_USED(24);
  KX_NOT_USED(25);
  KX_NOT_USED(26);
  KX_NOT_USED(27);
  KX_NOT_USED(28);
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR, ICoreWebView2ExecuteScriptCompletedHandler*) override {
    return E_NOTIMPL;
  }
  KX_NOT_USED(30);
  KX_NOT_USED(31);
  KX_NOT_USED(32);
  KX_NOT_USED(33);
  KX_NOT_USED(34);
  KX_NOT_USED(35);
  KX_NOT_USED(36);
  KX_NOT_USED(37);
  KX_NOT_USED(38);
  KX_NOT_USED(39);
  KX_NOT_USED(40);
  KX_NOT_USED(41);
  KX_NOT_USED(42);
  KX_NOT_USED(43);
  KX_NOT_USED(44);
  KX_NOT_USED(45);
  KX_NOT_USED(46);
  KX_NOT_USED(47);
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override {
    *title = CoTaskCopy(m_title);
    return *title ? S_OK : E_OUTOFMEMORY;
  }

  // The controller closed: the browser window is gone and no event is raised any more.
  void Close() {
    m_hWnd = nullptr;
    m_handlers.clear();
  }

 private:
  void RaiseNavigationCompleted() {
    auto handlers = m_handlers;
    for (auto& [token, handler] : handlers) {
      Ref<CNavigationArgs> args(new CNavigationArgs());
      handler->Invoke(this, args.p);
    }
  }

  HWND m_hWnd;
  std::wstring m_source = L"about:blank";
  std::wstring m_title;
  __int64 m_lastToken = 0;
  std::map<__int64, Ref<ICoreWebView2NavigationCompletedEventHandler>> m_handlers;
};

// --- controller and environment --------------------------------------------------------------

LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window, &paint);
    RECT client;
    ::GetClientRect(window, &client);
    HBRUSH fill = ::CreateSolidBrush(RGB(232, 240, 250));
    ::FillRect(dc, &client, fill);
    ::DeleteObject(fill);
    wchar_t url[512] = {};
    ::GetWindowTextW(window, url, 512);
    std::wstring text = std::wstring(L"Fake WebView2 browser\n") + url;
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    ::EndPaint(window, &paint);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateBrowserWindow(HWND parent) {
  WNDCLASSEXW wc{sizeof(wc)};
  wc.lpfnWndProc = BrowserProc;
  wc.hInstance = g_module;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kBrowserClass;
  ::RegisterClassExW(&wc);
  return ::CreateWindowExW(0, kBrowserClass, L"about:blank", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                           nullptr, g_module, nullptr);
}

class CController final : public CObject<ICoreWebView2Controller> {
 public:
  explicit CController(HWND parent) : m_hWnd(CreateBrowserWindow(parent)), m_webView(new CWebView(m_hWnd)) {}
  ~CController() override { Close(); }

  KX_NOT_USED(3);
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL isVisible) override {
    if (!m_hWnd) return E_UNEXPECTED;
    ::ShowWindow(m_hWnd, isVisible ? SW_SHOWNA : SW_HIDE);
    return S_OK;
  }
  KX_NOT_USED(5);
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
    if (!m_hWnd) return E_UNEXPECTED;
    ::SetWindowPos(m_hWnd, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return S_OK;
  }
  KX_NOT_USED(7);
  KX_NOT_USED(8);
  KX_NOT_USED(9);
  KX_NOT_USED(10);
  KX_NOT_USED(11);
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
    if (!m_hWnd) return E_UNEXPECTED;
    ::SetFocus(m_hWnd);
    return S_OK;
  }
  KX_NOT_USED(13);
  KX_NOT_USED(14);
  KX_NOT_USED(15);
  KX_NOT_USED(16);
  KX_NOT_USED(17);
  KX_NOT_USED(18);
  KX_NOT_USED(19);
  KX_NOT_USED(20);
  KX_NOT_USED(21);
  KX_NOT_USED(22);
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override {
    if (m_webView.p) m_webView->Close();
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webView) override {
    if (!webView) return E_POINTER;
    *webView = nullptr;
    if (!m_hWnd) return E_UNEXPECTED;
    *webView = m_webView.p;
    m_webView->AddRef();
    return S_OK;
  }

 private:
  HWND m_hWnd;
  Ref<CWebView> m_webView;
};

class CEnvironment final : public CObject<ICoreWebView2Environment> {
 public:
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    if (!parent || !handler) return E_INVALIDARG;
    auto done = Ref<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::Share(handler);
    Later([done, parent] {
      Ref<CController> controller(new CController(parent));
      done->Invoke(S_OK, controller.p);
    });
    return S_OK;
  }
};

bool NoRuntime() {
  wchar_t mode[32] = {};
  ::GetEnvironmentVariableW(L"KX_FAKE_WEBVIEW2", mode, 32);
  return std::wstring(mode) == L"no-runtime";
}

}  // namespace

extern "C" {

HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions*,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  auto done = Ref<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>::Share(handler);
  if (NoRuntime()) {
    Later([done] { done->Invoke(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr); });
    return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
  // The runtime keeps its profile in the user-data folder.
  if (userDataFolder && *userDataFolder) {
    ::CreateDirectoryW(userDataFolder, nullptr);
    ::CreateDirectoryW((std::wstring(userDataFolder) + L"\\EBWebView").c_str(), nullptr);
  }
  Later([done] {
    Ref<CEnvironment> environment(new CEnvironment());
    done->Invoke(S_OK, environment.p);
  });
  return S_OK;
}

// How many of the fake's objects are alive: 0 once every user released them.
long __cdecl KxFakeWebView2LiveObjects() { return g_liveObjects; }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  // Unloaded by the library on the tests' thread: no window of this code may outlive it.
  if (reason == DLL_PROCESS_DETACH && !reserved) {
    if (g_poster) ::DestroyWindow(g_poster);
    ::UnregisterClassW(kPosterClass, instance);
    ::UnregisterClassW(kBrowserClass, instance);
  }
  return TRUE;
}
