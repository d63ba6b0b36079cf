#include "network/browser/ie_page.h"

namespace kx::network {
namespace {

constexpr DWORD kPollStepMs = 100;

// Repeats the query every 100 ms while it succeeds and says "not yet"; false when the deadline
// passed first.
template <class Query>
bool PollUntil(ULONGLONG deadline, Query notYet) {
  while (notYet()) {
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(kPollStepMs);
  }
  return true;
}

}  // namespace

bool WaitForPageComplete(IWebBrowser2* browser, DWORD limitMs) {
  const ULONGLONG deadline = ::GetTickCount64() + limitMs;
  const bool complete = PollUntil(deadline, [browser] {
    READYSTATE state = READYSTATE_UNINITIALIZED;
    return SUCCEEDED(browser->get_ReadyState(&state)) && state != READYSTATE_COMPLETE;
  });
  return complete && PollUntil(deadline, [browser] {
           VARIANT_BOOL busy = VARIANT_FALSE;
           return SUCCEEDED(browser->get_Busy(&busy)) && busy != VARIANT_FALSE;
         });
}

Microsoft::WRL::ComPtr<IHTMLDocument2> HtmlDocumentOf(IWebBrowser2* browser) {
  Microsoft::WRL::ComPtr<IHTMLDocument2> document;
  Microsoft::WRL::ComPtr<IDispatch> dispatch;
  if (!browser || FAILED(browser->get_Document(&dispatch)) || !dispatch) return document;
  dispatch.As(&document);
  return document;
}

}  // namespace kx::network
