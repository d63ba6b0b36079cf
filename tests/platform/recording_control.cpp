/*
 * A small in-place control that logs calls as text for tests to search, and a class object that
 * creates such controls and keeps them. A host sets the client site, then DoVerb activates the
 * control, which asks the site for its place and makes a child window there. InPlaceDeactivate
 * undoes this, also when it comes through Close. A non-null m_inPlaceSite is what marks the
 * control as active.
 */
#include "platform/recording_control.h"

#include <cstdio>

namespace kx::test {

using Microsoft::WRL::ComPtr;

std::string RectText(const RECT& r) {
  // Long enough: four 32-bit numbers of up to 11 characters and three commas make 47, plus the
  // final zero.
  char text[64];
  std::snprintf(text, sizeof(text), "%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
  return text;
}

namespace {

const char* VerbName(LONG verb) {
  switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
      return "INPLACEACTIVATE";
    case OLEIVERB_UIACTIVATE:
      return "UIACTIVATE";
    case OLEIVERB_SHOW:
      return "SHOW";
    default:
      return "OTHER";
  }
}

}  // namespace

std::wstring ClsidText(const CLSID& clsid) {
  // A GUID in braces takes 38 characters and the final zero, so the call does not run out of room.
  wchar_t text[64] = {};
  ::StringFromGUID2(clsid, text, 64);
  return text;
}

CRecordingControl::CRecordingControl(RecordingControlOptions options) : m_options(options) {}

CRecordingControl::~CRecordingControl() {
  // Covers a control that is released while still active and so still has its window.
  if (m_window) ::DestroyWindow(m_window);
}

// Compares the whole text, arguments included; IndexOf takes a prefix.
bool CRecordingControl::Called(const std::string& call) const {
  for (const auto& c : m_calls) {
    if (c == call) return true;
  }
  return false;
}

int CRecordingControl::IndexOf(const std::string& prefix) const {
  for (size_t i = 0; i < m_calls.size(); ++i) {
    // Searching backwards from position 0 can only match at the start, so "SetObjectRects" finds
    // "SetObjectRects(0,0,200,100)". The first match counts, and two indexes can be compared to
    // check the order of calls.
    if (m_calls[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

ULONG CRecordingControl::RefCount() {
  AddRef();
  return Release();
}

HRESULT CRecordingControl::RequestPosition(const RECT& wanted) {
  // Only an active control has a site to ask.
  if (!m_inPlaceSite) return E_UNEXPECTED;
  // This is a request: m_position and the window stay as they are until SetObjectRects is called.
  return m_inPlaceSite->OnPosRectChange(&wanted);
}

STDMETHODIMP CRecordingControl::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // IUnknown is answered through the IOleObject base each time, as the object has several IUnknown
  // bases and needs one identity.
  if (riid == IID_IUnknown || riid == IID_IOleObject) {
    *ppv = static_cast<IOleObject*>(this);
  } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject) {
    *ppv = static_cast<IOleInPlaceObject*>(this);
  } else if (riid == IID_IOleInPlaceActiveObject) {
    *ppv = static_cast<IOleInPlaceActiveObject*>(this);
  } else if (riid == IID_IPersist || riid == IID_IPersistStreamInit) {
    *ppv = static_cast<IPersistStreamInit*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CRecordingControl::AddRef() { return ++m_refs; }

STDMETHODIMP_(ULONG) CRecordingControl::Release() {
  ULONG left = --m_refs;
  if (left == 0) delete this;
  return left;
}

STDMETHODIMP CRecordingControl::SetClientSite(IOleClientSite* site) {
  Record(site ? "SetClientSite(site)" : "SetClientSite(null)");
  // Holds a reference to the site until another site or null is set. The in-place site is a
  // separate reference, dropped on deactivation.
  m_site = site;
  return S_OK;
}

STDMETHODIMP CRecordingControl::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  // Adds a reference for the caller; without a site the result is S_OK with a null pointer.
  return m_site.CopyTo(site);
}

STDMETHODIMP CRecordingControl::Close(DWORD saveOption) {
  Record(saveOption == OLECLOSE_NOSAVE ? "Close(NOSAVE)" : "Close(SAVE)");
  // An inactive control is not deactivated again, so its log shows Close alone.
  if (m_inPlaceSite) InPlaceDeactivate();
  return S_OK;
}

HRESULT CRecordingControl::ActivateInPlace() {
  // Repeated verbs get past this point only once per activation and never make a second window.
  if (m_inPlaceSite) return S_OK;
  // The failure a test asked for comes before the site is called at all.
  if (FAILED(m_options.inPlaceResult)) return m_options.inPlaceResult;
  ComPtr<IOleInPlaceSite> site;
  if (!m_site || FAILED(m_site.As(&site))) return E_NOINTERFACE;
  // A site refuses with S_FALSE, which is a success code, so FAILED would miss it.
  if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
  site->OnInPlaceActivate();
  HWND parent = nullptr;
  site->GetWindow(&parent);
  ComPtr<IOleInPlaceFrame> frame;
  ComPtr<IOleInPlaceUIWindow> doc;
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{sizeof(info)};
  HRESULT hr = site->GetWindowContext(&frame, &doc, &position, &clip, &info);
  if (FAILED(hr)) return hr;
  Record("GetWindowContext(" + RectText(position) + ")");
  // The window takes the site's position in the parent's coordinates; a position of 10,20,110,70
  // gives 100 by 50 at (10, 20). The clip rectangle is not used.
  m_window = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, position.left, position.top,
                               position.right - position.left, position.bottom - position.top, parent,
                               nullptr, nullptr, nullptr);
  m_position = position;
  m_inPlaceSite = site;
  m_frame = frame;
  return S_OK;
}

STDMETHODIMP CRecordingControl::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT position) {
  Record(std::string("DoVerb(") + VerbName(verb) + (position ? "," + RectText(*position) : std::string()) +
         ")");
  // Other verbs are logged and change nothing. The code returned is a success code, so a caller
  // has to compare it to notice.
  if (verb != OLEIVERB_INPLACEACTIVATE && verb != OLEIVERB_UIACTIVATE && verb != OLEIVERB_SHOW) {
    return OLEOBJ_S_INVALIDVERB;
  }
  HRESULT hr = ActivateInPlace();
  // INPLACEACTIVATE and SHOW are done here; only UIACTIVATE goes on to tell the site and take the
  // focus.
  if (FAILED(hr) || verb != OLEIVERB_UIACTIVATE) return hr;
  if (!m_uiActive) {
    // Set before the site is told, so a verb that arrives during the callback does not announce
    // the activation twice.
    m_uiActive = true;
    m_inPlaceSite->OnUIActivate();
  }
  ::SetFocus(m_window);
  return S_OK;
}

STDMETHODIMP CRecordingControl::GetUserClassID(CLSID* clsid) { return GetClassID(clsid); }

STDMETHODIMP CRecordingControl::SetExtent(DWORD, SIZEL* size) {
  if (!size) return E_POINTER;
  m_extent = *size;
  Record("SetExtent");
  return S_OK;
}

STDMETHODIMP CRecordingControl::GetExtent(DWORD, SIZEL* size) {
  if (!size) return E_POINTER;
  *size = m_extent;
  return S_OK;
}

STDMETHODIMP CRecordingControl::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = m_options.miscStatus;
  return S_OK;
}

STDMETHODIMP CRecordingControl::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = m_window;
  // There is no window before activation or after deactivation; the caller then gets null and a
  // failure.
  return m_window ? S_OK : E_FAIL;
}

STDMETHODIMP CRecordingControl::InPlaceDeactivate() {
  // Logged before the check, so calls to an inactive control show up as well.
  Record("InPlaceDeactivate");
  if (!m_inPlaceSite) return S_OK;
  // This comes first because UIDeactivate tells the site through m_inPlaceSite, which is emptied
  // below.
  if (m_uiActive) UIDeactivate();
  if (m_window) ::DestroyWindow(m_window);
  m_window = nullptr;
  // The member is emptied before the site is told, so a nested call returns early, and the local
  // reference keeps the site alive during the callback.
  ComPtr<IOleInPlaceSite> site = std::move(m_inPlaceSite);
  m_frame.Reset();
  site->OnInPlaceDeactivate();
  return S_OK;
}

STDMETHODIMP CRecordingControl::UIDeactivate() {
  Record("UIDeactivate");
  if (!m_uiActive) return S_OK;
  // Cleared before the callback, so a nested call finds nothing left to do.
  m_uiActive = false;
  if (m_inPlaceSite) m_inPlaceSite->OnUIDeactivate(FALSE);
  return S_OK;
}

STDMETHODIMP CRecordingControl::SetObjectRects(LPCRECT position, LPCRECT) {
  if (!position) return E_POINTER;
  Record("SetObjectRects(" + RectText(*position) + ")");
  // Kept even without a window; a later activation replaces it with the site's rectangle.
  m_position = *position;
  if (m_window) {
    ::MoveWindow(m_window, position->left, position->top, position->right - position->left,
                 position->bottom - position->top, TRUE);
  }
  return S_OK;
}

STDMETHODIMP CRecordingControl::TranslateAccelerator(LPMSG) {
  Record("TranslateAccelerator");
  // S_FALSE tells the host that the key was not used, so it can go on with it.
  return S_FALSE;
}

STDMETHODIMP CRecordingControl::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kRecordingControlClsid;
  return S_OK;
}

STDMETHODIMP CRecordingControl::InitNew() {
  Record("InitNew");
  return S_OK;
}

// --- class object ----------------------------------------------------------------------------

class CRecordingControlClass::CFactory final : public IClassFactory {
 public:
  explicit CFactory(RecordingControlOptions options) : m_options(options) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // `control` holds the first reference, so a control that lacks the wanted interface is
    // destroyed on return.
    ComPtr<CRecordingControl> control = AdoptNew(new CRecordingControl(m_options));
    HRESULT hr = control->QueryInterface(riid, ppv);
    // This extra reference lets a test read the log after the host has let go. It counts in
    // RefCount until Forget is called.
    if (SUCCEEDED(hr)) m_created.push_back(control);
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

  std::vector<ComPtr<CRecordingControl>> m_created;

 private:
  // Private, so that the factory can only end through Release.
  ~CFactory() = default;
  ULONG m_refs = 1;
  RecordingControlOptions m_options;
};

CRecordingControlClass::CRecordingControlClass(RecordingControlOptions options)
    : m_factory(new CFactory(options)) {
  // The factory starts with one reference, owned by m_factory; COM takes its own while the class
  // is registered.
  if (FAILED(::CoRegisterClassObject(kRecordingControlClsid, m_factory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &m_cookie))) {
    // Zero marks a failed registration, and the destructor then revokes nothing.
    m_cookie = 0;
  }
}

CRecordingControlClass::~CRecordingControlClass() {
  // Revoking drops COM's reference, then the owner gives up its own; with the last one the list of
  // created controls goes too.
  if (m_cookie) ::CoRevokeClassObject(m_cookie);
  m_factory->Release();
}

const std::vector<ComPtr<CRecordingControl>>& CRecordingControlClass::Created() const {
  return m_factory->m_created;
}

CRecordingControl* CRecordingControlClass::Last() const {
  // Null before the first control is created and again after Forget.
  return m_factory->m_created.empty() ? nullptr : m_factory->m_created.back().Get();
}

// A control that nobody else holds is destroyed here, so pointers from Last may no longer be used.
void CRecordingControlClass::Forget() { m_factory->m_created.clear(); }

}  // namespace kx::test
