// ICoreWebView2 over one page of the shared Chromium. Navigation results, script results and
// events reach the caller on the thread that made the web view, through its message loop.
#pragma once

#include <map>
#include <memory>

#include "com/com_object.h"
#include "devtools/page.h"
#include "devtools/thread_dispatcher.h"
#include "platform/webview2.h"

namespace kx::webview2 {

#define KX_WEBVIEW2_PLACEHOLDER(slot) \
  HRESULT STDMETHODCALLTYPE Slot##slot() override { return E_NOTIMPL; }

class CWebView final : public com::CComObject<CWebView, ICoreWebView2> {
 public:
  // Made on the caller's thread, which then receives every result and event.
  CWebView() = default;

  // What the page, opened on another thread, reports to; safe to call from any thread.
  devtools::CDevToolsPage::EventHandler PageEventHandler() const;
  void AttachPage(std::shared_ptr<devtools::CDevToolsPage> page);
  // The controller closed: the page goes, pending results are dropped, and calls fail.
  void Close();

  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                    EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR javaScript,
                                          ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override;

  KX_WEBVIEW2_PLACEHOLDER(3)
  KX_WEBVIEW2_PLACEHOLDER(6)
  KX_WEBVIEW2_PLACEHOLDER(7)
  KX_WEBVIEW2_PLACEHOLDER(8)
  KX_WEBVIEW2_PLACEHOLDER(9)
  KX_WEBVIEW2_PLACEHOLDER(10)
  KX_WEBVIEW2_PLACEHOLDER(11)
  KX_WEBVIEW2_PLACEHOLDER(12)
  KX_WEBVIEW2_PLACEHOLDER(13)
  KX_WEBVIEW2_PLACEHOLDER(14)
  KX_WEBVIEW2_PLACEHOLDER(17)
  KX_WEBVIEW2_PLACEHOLDER(18)
  KX_WEBVIEW2_PLACEHOLDER(19)
  KX_WEBVIEW2_PLACEHOLDER(20)
  KX_WEBVIEW2_PLACEHOLDER(21)
  KX_WEBVIEW2_PLACEHOLDER(22)
  KX_WEBVIEW2_PLACEHOLDER(23)
  KX_WEBVIEW2_PLACEHOLDER(24)
  KX_WEBVIEW2_PLACEHOLDER(25)
  KX_WEBVIEW2_PLACEHOLDER(26)
  KX_WEBVIEW2_PLACEHOLDER(27)
  KX_WEBVIEW2_PLACEHOLDER(28)
  KX_WEBVIEW2_PLACEHOLDER(30)
  KX_WEBVIEW2_PLACEHOLDER(31)
  KX_WEBVIEW2_PLACEHOLDER(32)
  KX_WEBVIEW2_PLACEHOLDER(33)
  KX_WEBVIEW2_PLACEHOLDER(34)
  KX_WEBVIEW2_PLACEHOLDER(35)
  KX_WEBVIEW2_PLACEHOLDER(36)
  KX_WEBVIEW2_PLACEHOLDER(37)
  KX_WEBVIEW2_PLACEHOLDER(38)
  KX_WEBVIEW2_PLACEHOLDER(39)
  KX_WEBVIEW2_PLACEHOLDER(40)
  KX_WEBVIEW2_PLACEHOLDER(41)
  KX_WEBVIEW2_PLACEHOLDER(42)
  KX_WEBVIEW2_PLACEHOLDER(43)
  KX_WEBVIEW2_PLACEHOLDER(44)
  KX_WEBVIEW2_PLACEHOLDER(45)
  KX_WEBVIEW2_PLACEHOLDER(46)
  KX_WEBVIEW2_PLACEHOLDER(47)

 private:
  ~CWebView() override;

  // Who may still deliver to this object from the page's reader thread.
  struct CLife {
    CWebView* owner;
  };
  void OnPageEvent(const devtools::CPageEvent& event);

  devtools::CThreadDispatcher m_dispatcher;
  std::shared_ptr<CLife> m_life = std::make_shared<CLife>(CLife{this});
  std::shared_ptr<devtools::CDevToolsPage> m_page;
  std::map<__int64, Microsoft::WRL::ComPtr<ICoreWebView2NavigationCompletedEventHandler>>
      m_navigationHandlers;
  __int64 m_nextToken = 1;
};

#undef KX_WEBVIEW2_PLACEHOLDER

}  // namespace kx::webview2
