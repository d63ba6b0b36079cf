// The browser control's events and keyboard accelerators.
#include <exdisp.h>
#include <exdispid.h>

#include "foundation/trace/trace.h"
#include "signin/dialogs/browser_control/page_url.h"
#include "signin/dialogs/browser_control/sso_browser_dlg.h"

using kx::platform::CEventArgs;

namespace {

// Argument positions in the event interface's declarations.
constexpr size_t kUrlArgument = 1;
constexpr size_t kStatusCodeArgument = 3;

std::wstring EventUrl(const CEventArgs& args) {
  return kx::signin::NormalizedPageUrl(args.Text(kUrlArgument).value_or(std::wstring()));
}

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

}  // namespace

void CSSOBrowserDlg::AdviseEvents() {
  UnadviseEvents();
  m_navigations.Clear();
  IWebBrowser2* browser = m_browser.WebBrowser();
  if (browser == nullptr) return;
  m_sink = kx::platform::CEventSink::Create(DIID_DWebBrowserEvents2);
  if (!m_sink) return;
  // Each handler keeps the object alive while it runs: a report may release its last owner.
  const auto guarded = [this](auto handler) {
    return [this, handler](const CEventArgs& args) {
      const auto self = weak_from_this().lock();
      if (!self) return;
      struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& value) : depth(++value) {}
        ~DepthGuard() { --depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
      } depth(m_nEventDepth);
      handler(args);
    };
  };
  m_sink->SetHandler(DISPID_DOCUMENTCOMPLETE,
                     guarded([this](const CEventArgs& args) { OnDocumentCompleteExplorer(EventUrl(args)); }));
  m_sink->SetHandler(DISPID_NAVIGATEERROR, guarded([this](const CEventArgs& args) {
                       const std::optional<long> status = args.Long(kStatusCodeArgument);
                       OnNavigateError(EventUrl(args), status.value_or(0), status.has_value());
                     }));
  m_sink->SetHandler(DISPID_BEFORENAVIGATE2,
                     guarded([this](const CEventArgs& args) { OnBeforeNatigate(EventUrl(args)); }));
  const HRESULT hr = m_sink->Advise(browser);
  if (FAILED(hr)) KX_TRACE_ERROR("CSSOBrowserDlg::AdviseEvents failed", KX_NAMED("hr", kx::trace::Hex(hr)));
}

void CSSOBrowserDlg::UnadviseEvents() {
  m_navigations.Clear();  // no start can come without the events
  if (!m_sink) return;
  m_sink->Close();
  m_sink.Reset();
}

void CSSOBrowserDlg::OnDocumentCompleteExplorer(const std::wstring& strUrl) {
  const std::wstring traced = kx::signin::PageUrlForTrace(strUrl);
  // The protocol would read the replaced page, which may be another login's final page.
  if (m_navigations.Awaiting()) {
    KX_TRACE_INFO("CSSOBrowserDlg::OnDocumentCompleteExplorer: a replaced page", KX_NAMED("url", traced));
    return;
  }
  KX_TRACE_DETAIL("CSSOBrowserDlg::OnDocumentCompleteExplorer", KX_VAR(m_bThirdPartyMode),
                  KX_VAR(m_bRequesting), KX_VAR(m_bError), KX_VAR(m_bZJMode));
  KX_TRACE_DETAIL("ZRTuv94533 WO0000000122417 OnDocumentCompleteExplorer", KX_NAMED("url", traced));
  m_browser.SetUIHandler();
  // A failed navigation is reported with the dialog out of sight.
  if (m_bRequesting && !m_bCloseLater && m_bError && m_hWnd != nullptr) ::ShowWindow(m_hWnd, SW_HIDE);
  RunPageProtocol(strUrl.c_str(), "CSSOBrowserDlg::OnDocumentCompleteExplorer");
}

void CSSOBrowserDlg::OnNavigateError(const std::wstring& strUrl, long lStatusCode, bool bHasStatus) {
  // The failure of a page that a later navigation replaced is not the current login's.
  if (m_navigations.Awaiting()) {
    KX_TRACE_INFO("CSSOBrowserDlg::OnNavigateError: a replaced page", KX_VAR(lStatusCode),
                  KX_NAMED("url", kx::signin::PageUrlForTrace(strUrl)));
    return;
  }
  if (bHasStatus) m_lHttpErrorCode = lStatusCode;
  KX_TRACE_DETAIL("ZRTuv94533 WO0000000122417 OnNavigateError", KX_VAR(m_lHttpErrorCode),
                  KX_NAMED("url", kx::signin::PageUrlForTrace(strUrl)));
  m_bError = TRUE;
}

void CSSOBrowserDlg::OnBeforeNatigate(const std::wstring& strUrl) {
  if (!m_navigations.Started(strUrl)) {
    KX_TRACE_INFO("CSSOBrowserDlg::OnBeforeNatigate: a replaced page",
                  KX_NAMED("url", kx::signin::PageUrlForTrace(strUrl)));
    return;
  }
  if (Contains(strUrl, L"javascript:void(0)")) {
    KX_TRACE_DETAIL("CSSOBrowserDlg::OnBeforeNatigate", KX_NAMED("url", kx::signin::PageUrlForTrace(strUrl)));
  }
  if (Contains(strUrl, L"about:") && Contains(strUrl, L"javascript:")) ShowPage(false);
}

BOOL CSSOBrowserDlg::PreProcessMessage(MSG* pMsg, void* pContext) {
  auto* dialog = static_cast<CSSOBrowserDlg*>(pContext);
  if (dialog == nullptr || pMsg == nullptr) return FALSE;
  IOleInPlaceActiveObject* inPlace = dialog->m_browser.InPlaceObject();
  if (inPlace == nullptr) return FALSE;
  // Only S_OK means that the control took the key; anything else leaves it to the host.
  if (inPlace->TranslateAccelerator(pMsg) != S_OK) return FALSE;
  pMsg->message = WM_NULL;
  pMsg->wParam = 0;
  pMsg->lParam = 0;
  KX_TRACE_DETAIL("CSSOBrowserDlg::PreProcessMessage return TRUE");
  return TRUE;
}
