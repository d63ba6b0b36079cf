// COpenUrl::OpenInIE: a new Internet Explorer window through COM.
#include <windows.h>

#include <exdisp.h>

#include "foundation/trace/trace.h"
#include "network/browser/ie_page.h"
#include "network/browser/launch_args.h"
#include "network/browser/open_url.h"
#include "platform/bstr.h"
#include "platform/variant.h"

using Microsoft::WRL::ComPtr;

namespace {

bool SameObject(IUnknown* a, IUnknown* b) {
  ComPtr<IUnknown> identityA;
  ComPtr<IUnknown> identityB;
  return a && b && SUCCEEDED(a->QueryInterface(IID_PPV_ARGS(identityA.GetAddressOf()))) &&
         SUCCEEDED(b->QueryInterface(IID_PPV_ARGS(identityB.GetAddressOf()))) && identityA == identityB;
}

}  // namespace

BOOL COpenUrl::OpenInIE() {
  if (!kx::network::IsWebUrl(m_strUrl.c_str())) {
    KX_TRACE_WARNING("COpenUrl::OpenInIE: not an http or https URL; nothing is started");
    return FALSE;
  }
  ComPtr<IWebBrowser2> browser;
  if (KX_FAILED_HR(::CoCreateInstance(CLSID_InternetExplorer, nullptr, CLSCTX_LOCAL_SERVER,
                                      IID_PPV_ARGS(browser.GetAddressOf()))) ||
      !browser)
    return FALSE;
  const kx::platform::CComBSTR url(m_strUrl.c_str());
  kx::platform::CComVariant empty;
  if (KX_FAILED_HR(browser->Navigate(url, &empty, &empty, &empty, &empty))) {
    browser->Quit();
    return FALSE;
  }
  browser->put_Visible(VARIANT_TRUE);

  if (!kx::network::WaitForPageComplete(browser.Get(), kPageWaitLimitMs)) {
    KX_TRACE_WARNING("COpenUrl::OpenInIE: the page did not complete in time",
                     KX_NAMED("limitMs", static_cast<unsigned long>(kPageWaitLimitMs)));
  } else if (kx::network::HtmlDocumentOf(browser.Get())) {
    if (!SameObject(m_pBrowser.Get(), browser.Get())) {
      // An earlier browser is released without being quit: its window stays with the user.
      m_pBrowser.Reset();
      browser.As(&m_pBrowser);
    }
    if (SetTimer(kWatchTimerId, kWatchPeriodMs) == 0)
      KX_TRACE_WARNING("COpenUrl::OpenInIE: the window cannot be watched; no close will be reported");
    return TRUE;
  }
  browser->Quit();
  browser.Reset();
  // Last: the owner may delete this object while it handles the message.
  ::SendMessageW(m_hOwner, WM_OPENURLCLOSED, 0, 0);
  return FALSE;
}
