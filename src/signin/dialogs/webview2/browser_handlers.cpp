#include "signin/dialogs/webview2/browser_handlers.h"

#include <atomic>
#include <utility>

#include "foundation/trace/trace.h"
#include "signin/dialogs/webview2/webview_login_dlg.h"

namespace kx::signin {
namespace {

template <class Interface>
class CHandlerBase : public Interface {
 public:
  explicit CHandlerBase(std::weak_ptr<CWebViewLoginDlg> dialog) : m_dialog(std::move(dialog)) {}
  virtual ~CHandlerBase() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppObject) override {
    if (ppObject == nullptr) return E_POINTER;
    *ppObject = nullptr;
    if (riid != __uuidof(IUnknown) && riid != __uuidof(Interface)) return E_NOINTERFACE;
    *ppObject = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }

 protected:
  std::shared_ptr<CWebViewLoginDlg> Dialog() const { return m_dialog.lock(); }

 private:
  std::weak_ptr<CWebViewLoginDlg> m_dialog;
  std::atomic<ULONG> m_refs{1};
};

class CNavigationHandler final : public CHandlerBase<ICoreWebView2NavigationCompletedEventHandler> {
 public:
  using CHandlerBase::CHandlerBase;
  HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2*,
                                   ICoreWebView2NavigationCompletedEventArgs* pArgs) override {
    try {
      // The dialog is kept alive for the call: a report inside may release the last other owner.
      if (const auto dialog = Dialog()) return dialog->OnNavigationCompleted(pArgs);
    } catch (...) {
      KX_TRACE_ERROR("CWebViewLoginDlg::Invoke: navigation handling failed");
    }
    return S_OK;
  }
};

class CScriptHandler final : public CHandlerBase<ICoreWebView2ExecuteScriptCompletedHandler> {
 public:
  CScriptHandler(std::weak_ptr<CWebViewLoginDlg> dialog, std::wstring pageUrl)
      : CHandlerBase(std::move(dialog)), m_pageUrl(std::move(pageUrl)) {}
  HRESULT STDMETHODCALLTYPE Invoke(HRESULT hrError, LPCWSTR lpszJson) override {
    try {
      if (const auto dialog = Dialog()) return dialog->OnScriptCompleted(hrError, lpszJson, m_pageUrl);
    } catch (...) {
      KX_TRACE_ERROR("CWebViewLoginDlg::Invoke: script result handling failed");
    }
    return S_OK;
  }

 private:
  std::wstring m_pageUrl;
};

}  // namespace

ICoreWebView2NavigationCompletedEventHandler* NewNavigationHandler(std::weak_ptr<CWebViewLoginDlg> dialog) {
  return new CNavigationHandler(std::move(dialog));
}

ICoreWebView2ExecuteScriptCompletedHandler* NewScriptHandler(std::weak_ptr<CWebViewLoginDlg> dialog,
                                                             std::wstring pageUrl) {
  return new CScriptHandler(std::move(dialog), std::move(pageUrl));
}

}  // namespace kx::signin
