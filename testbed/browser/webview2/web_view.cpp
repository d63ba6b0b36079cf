#include "web_view.h"

#include "devtools/utf8.h"
#include "navigation_args.h"
#include "web_error_status.h"

namespace kx::webview2 {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kBlankPage[] = L"about:blank";
// What the runtime answers once its controller is closed.
const HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

// A copy for the caller, freed with CoTaskMemFree.
HRESULT CopyOut(const std::wstring& text, LPWSTR* out) {
  if (!out) return E_POINTER;
  size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  memcpy(*out, text.c_str(), bytes);
  return S_OK;
}

}  // namespace

CWebView::~CWebView() { Close(); }

devtools::CDevToolsPage::EventHandler CWebView::PageEventHandler() const {
  devtools::CThreadDispatcher::CPoster poster = m_dispatcher.Poster();
  std::weak_ptr<CLife> life = m_life;
  return [poster, life](const devtools::CPageEvent& event) {
    poster.Post([life, event] {
      if (std::shared_ptr<CLife> alive = life.lock()) alive->owner->OnPageEvent(event);
    });
  };
}

void CWebView::AttachPage(std::shared_ptr<devtools::CDevToolsPage> page) { m_page = std::move(page); }

void CWebView::Close() {
  m_life.reset();  // queued events find no owner
  m_page.reset();
  m_navigationHandlers.clear();
}

void CWebView::OnPageEvent(const devtools::CPageEvent& event) {
  if (event.kind != devtools::CPageEvent::Kind::NavigationCompleted) return;
  auto args = com::MakeObject<CNavigationCompletedArgs>(
      event.success ? TRUE : FALSE, event.success ? COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN
                                                  : WebErrorStatusOf(event.netError, event.httpStatus));
  // A handler may release this web view or change the handlers.
  ComPtr<CWebView> keep(this);
  auto handlers = m_navigationHandlers;
  for (auto& [token, handler] : handlers) {
    if (!m_page) break;
    if (m_navigationHandlers.count(token)) handler->Invoke(this, args.Get());
  }
}

HRESULT CWebView::get_Source(LPWSTR* uri) {
  if (!uri) return E_POINTER;
  if (!m_page) return kClosed;
  std::string url = m_page->FrameUrl(m_page->TopFrameId());
  return CopyOut(url.empty() ? std::wstring(kBlankPage) : devtools::Utf8ToWide(url), uri);
}

HRESULT CWebView::Navigate(LPCWSTR uri) {
  if (!uri || !*uri) return E_INVALIDARG;
  if (!m_page) return kClosed;
  m_page->Navigate(devtools::WideToUtf8(uri));
  return S_OK;
}

HRESULT CWebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                          EventRegistrationToken* token) {
  if (!handler || !token) return E_POINTER;
  if (!m_page) return kClosed;
  token->value = m_nextToken++;
  m_navigationHandlers[token->value] = handler;
  return S_OK;
}

HRESULT CWebView::remove_NavigationCompleted(EventRegistrationToken token) {
  m_navigationHandlers.erase(token.value);
  return S_OK;
}

HRESULT CWebView::ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (!javaScript) return E_POINTER;
  if (!m_page) return kClosed;
  devtools::CThreadDispatcher::CPoster poster = m_dispatcher.Poster();
  std::weak_ptr<CLife> life = m_life;
  ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> completion(handler);
  m_page->EvaluateToJsonAsync(devtools::WideToUtf8(javaScript),
                              [poster, life, completion](bool, const std::string& json) mutable {
                                // A script that threw gives "null", as the runtime reports it.
                                poster.Post([life, completion = std::move(completion), json] {
                                  if (!completion || life.expired()) return;
                                  completion->Invoke(S_OK, devtools::Utf8ToWide(json).c_str());
                                });
                              });
  return S_OK;
}

HRESULT CWebView::get_DocumentTitle(LPWSTR* title) {
  if (!title) return E_POINTER;
  if (!m_page) return kClosed;
  return CopyOut(devtools::Utf8ToWide(m_page->Title()), title);
}

}  // namespace kx::webview2
