/*
 * Carries IWebBrowser2 calls to a Chromium page and turns the page's events into
 * DWebBrowserEvents2 calls. The first navigation opens the page, whose callback posts every event
 * through the dispatcher to OnPageEvent. That method updates m_readyState for the top frame and
 * then fires the matching event with the frame's dispatch pointer. The state and location getters
 * answer from m_readyState or ask the page about its top frame.
 */
#include "browser_control.h"

#include <exdisp.h>

#include "browser_events.h"
#include "devtools/utf8.h"
#include "object_count.h"

namespace kx::control {
namespace {

using Microsoft::WRL::ComPtr;
using Kind = devtools::CPageEvent::Kind;

// The URL of Navigate2, which may come by reference.
const VARIANT* Unwrap(const VARIANT* value) {
  while (value && value->vt == (VT_VARIANT | VT_BYREF)) value = value->pvarVal;
  // The result may be null, so the caller has to test it. A VT_VARIANT reference to a VT_BSTR
  // gives the inner variant, but VT_BSTR | VT_BYREF is returned as it is and Navigate2 refuses it.
  return value;
}

}  // namespace

// The connection point gets a plain pointer back to the control, which the destructor must cut
// with Detach.
CBrowserControl::CBrowserControl() : m_events(com::MakeObject<CEventConnectionPoint>(this)) {
  ObjectCreated();
}

CBrowserControl::~CBrowserControl() {
  // The order matters. Dropping m_life first turns events that are still queued into no-ops. A
  // host may hold the connection point longer than the control, so it is detached next, and the
  // frame objects go before the control's own hold on the page.
  m_life.reset();
  m_events->Detach();
  InPlaceDeactivate();
  m_frames.clear();
  m_page.reset();
  ObjectDestroyed();
}

// QueryInterface asks here after the listed interfaces have failed to match, and adds the
// reference itself, so these pointers are returned without AddRef.
void* CBrowserControl::QueryMore(REFIID iid) {
  if (iid == __uuidof(IDispatch) || iid == __uuidof(IWebBrowser) || iid == __uuidof(IWebBrowserApp))
    return static_cast<IWebBrowser2*>(this);
  // IOleWindow is a base of both in-place interfaces, so the cast has to name one of them to be
  // unambiguous.
  if (iid == __uuidof(IOleWindow)) return static_cast<IOleInPlaceObject*>(this);
  if (iid == __uuidof(IPersist)) return static_cast<IPersistStreamInit*>(this);
  if (iid == __uuidof(IProvideClassInfo)) return static_cast<IProvideClassInfo2*>(this);
  return nullptr;
}

bool CBrowserControl::EnsurePage() {
  // Later calls reuse the page. After a failed Open m_page stays null, so the next navigation
  // tries again.
  if (m_page) return true;
  devtools::CThreadDispatcher::CPoster poster = m_dispatcher.Poster();
  std::weak_ptr<CLife> life = m_life;
  // The callback holds no pointer to the control, only the poster and a weak token. The event is
  // copied into the posted call, which checks the token when it runs.
  m_page = devtools::CDevToolsPage::Open([poster, life](const devtools::CPageEvent& event) {
    poster.Post([life, event] {
      if (std::shared_ptr<CLife> alive = life.lock()) alive->owner->OnPageEvent(event);
    });
  });
  return m_page != nullptr;
}

IDispatch* CBrowserControl::FrameDispatch(const std::string& frameId, bool isTop) {
  if (isTop) return static_cast<IWebBrowser2*>(this);
  // The lookup adds an empty entry for a new frame id, which the next line fills. Later events of
  // that frame then carry the same object. The returned pointer is borrowed: m_frames keeps the
  // reference.
  ComPtr<CFrameBrowser>& frame = m_frames[frameId];
  if (!frame) frame = com::MakeObject<CFrameBrowser>(CFrameContext{m_page, frameId});
  return static_cast<IWebBrowser2*>(frame.Get());
}

void CBrowserControl::OnPageEvent(const devtools::CPageEvent& event) {
  // Without this test FrameDispatch could build frame objects over a null page.
  if (!m_page) return;
  // A sink may release the control while it handles an event.
  ComPtr<CBrowserControl> keep(this);
  IDispatch* frame = event.kind == Kind::Closed ? nullptr : FrameDispatch(event.frameId, event.isTop);
  std::wstring url = devtools::Utf8ToWide(event.url);
  switch (event.kind) {
    case Kind::NavigationStarting:
      // The state changes before the event fires, so a sink that reads ReadyState in its handler
      // sees the new value. Subframes leave it alone: one that loads inside a finished page does
      // not make the control busy.
      if (event.isTop) m_readyState = READYSTATE_LOADING;
      FireBeforeNavigate2(*m_events.Get(), frame, url, event.postData);
      break;
    case Kind::NavigationFailed:
      FireNavigateError(*m_events.Get(), frame, url, NavigateErrorStatus(event.netError, event.httpStatus));
      break;
    case Kind::FrameNavigated:
      if (event.isTop) m_readyState = READYSTATE_INTERACTIVE;
      FireNavigateComplete2(*m_events.Get(), frame, url);
      break;
    case Kind::DocumentComplete:
      if (event.isTop) m_readyState = READYSTATE_COMPLETE;
      FireDocumentComplete(*m_events.Get(), frame, url);
      break;
    case Kind::NavigationCompleted:
    case Kind::Closed:
      break;
  }
}

HRESULT CBrowserControl::Navigate(BSTR URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                                  VARIANT* Headers) {
  // The variant borrows the caller's string, so it must not be cleared here.
  VARIANT address;
  address.vt = VT_BSTR;
  address.bstrVal = URL;
  return Navigate2(&address, Flags, TargetFrameName, PostData, Headers);
}

HRESULT CBrowserControl::Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                                   VARIANT* Headers) {
  const VARIANT* address = Unwrap(URL);
  // A null BSTR stands for an empty string, and both are refused before a page is opened.
  if (!address || address->vt != VT_BSTR || !address->bstrVal || !*address->bstrVal) return E_INVALIDARG;
  if (!EnsurePage()) return E_FAIL;
  // The cache flags need nothing: every page starts with an empty profile.
  m_page->Navigate(devtools::WideToUtf8(address->bstrVal));
  // Success means that the navigation was handed to the page; its outcome arrives later as events.
  return S_OK;
}

HRESULT CBrowserControl::Stop() {
  if (m_page) m_page->Evaluate("", "window.stop()");
  return S_OK;
}

HRESULT CBrowserControl::get_Document(IDispatch** ppDisp) {
  if (!ppDisp) return E_POINTER;
  *ppDisp = nullptr;
  // No document before the first navigation.
  if (!m_page || m_readyState == READYSTATE_UNINITIALIZED) return S_FALSE;
  return FrameDocument(CFrameContext{m_page, m_page->TopFrameId()}, ppDisp);
}

HRESULT CBrowserControl::get_LocationURL(BSTR* LocationURL) {
  return ReturnText(m_page ? m_page->FrameUrl(m_page->TopFrameId()) : std::string(), LocationURL);
}

HRESULT CBrowserControl::get_LocationName(BSTR* LocationName) {
  // The title comes from a script run in the top frame. Without a page or a result the caller gets
  // empty text.
  return ReturnText(
      m_page ? CFrameContext{m_page, m_page->TopFrameId()}.Text("document.title").value_or("") : "",
      LocationName);
}

HRESULT CBrowserControl::get_Busy(VARIANT_BOOL* pBool) {
  if (!pBool) return E_POINTER;
  *pBool = m_readyState == READYSTATE_LOADING || m_readyState == READYSTATE_INTERACTIVE ? VARIANT_TRUE
                                                                                        : VARIANT_FALSE;
  return S_OK;
}

HRESULT CBrowserControl::get_ReadyState(READYSTATE* plReadyState) {
  if (!plReadyState) return E_POINTER;
  *plReadyState = m_readyState;
  return S_OK;
}

HRESULT CBrowserControl::get_Visible(VARIANT_BOOL* pBool) {
  if (!pBool) return E_POINTER;
  *pBool = m_visible ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CBrowserControl::put_Visible(VARIANT_BOOL Value) {
  m_visible = Value != VARIANT_FALSE;
  // SW_SHOWNA shows the window without activating it. Before there is a window, only the flag is
  // kept.
  if (m_window) ::ShowWindow(m_window, m_visible ? SW_SHOWNA : SW_HIDE);
  return S_OK;
}

HRESULT CBrowserControl::get_Silent(VARIANT_BOOL* pbSilent) {
  if (!pbSilent) return E_POINTER;
  *pbSilent = m_silent ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT CBrowserControl::put_Silent(VARIANT_BOOL bSilent) {
  m_silent = bSilent != VARIANT_FALSE;
  return S_OK;
}

HRESULT CBrowserControl::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
  if (!ppCP) return E_POINTER;
  *ppCP = nullptr;
  if (riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
  return m_events.CopyTo(ppCP);
}

HRESULT CBrowserControl::GetGUID(DWORD dwGuidKind, GUID* pGUID) {
  if (!pGUID) return E_POINTER;
  // The id given out for this kind is the one that FindConnectionPoint accepts, so a host can go
  // from one to the other.
  if (dwGuidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
  *pGUID = DIID_DWebBrowserEvents2;
  return S_OK;
}

}  // namespace kx::control
