// A small ActiveX-style control for the host tests. It plays the embedding protocol as a real
// windowed control does (in-place activation through its site, a child window of the host, UI
// activation with focus) and records every call it receives, so that tests can check order,
// positions and references exactly.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <oleidl.h>
#include <wrl/client.h>

#include <string>
#include <vector>

namespace kx::test {

// {6C1D2F0A-8E4B-4C1E-9A37-5B0E2D7C4A11}
inline constexpr CLSID kRecordingControlClsid = {
    0x6c1d2f0a, 0x8e4b, 0x4c1e, {0x9a, 0x37, 0x5b, 0x0e, 0x2d, 0x7c, 0x4a, 0x11}};

struct RecordingControlOptions {
  DWORD miscStatus = 0;
  HRESULT inPlaceResult = S_OK;  // what DoVerb(OLEIVERB_INPLACEACTIVATE) returns when it fails
};

class CRecordingControl final : public IOleObject,
                                public IOleInPlaceObject,
                                public IOleInPlaceActiveObject,
                                public IPersistStreamInit {
 public:
  explicit CRecordingControl(RecordingControlOptions options = {});

  // Each call as "Name" or "Name(detail)", in order.
  const std::vector<std::string>& Calls() const { return m_calls; }
  bool Called(const std::string& call) const;
  // Index of the first call that starts with `prefix`; -1 when none.
  int IndexOf(const std::string& prefix) const;

  // Borrowed. What SetClientSite gave it (NULL after SetClientSite(NULL)).
  IOleClientSite* Site() const { return m_site.Get(); }
  // The frame that GetWindowContext gave it, while in-place active.
  IOleInPlaceFrame* Frame() const { return m_frame.Get(); }
  HWND ControlWindow() const { return m_window; }
  RECT LastPosition() const { return m_position; }
  SIZEL LastExtent() const { return m_extent; }
  // Asks the site for another rectangle, as a control that wants to grow does.
  HRESULT RequestPosition(const RECT& wanted);

  // The reference count now (from an AddRef and Release pair).
  ULONG RefCount();

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD saveOption) override;
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  STDMETHODIMP DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index, HWND parent,
                      LPCRECT position) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override;
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IOleInPlaceActiveObject
  STDMETHODIMP TranslateAccelerator(LPMSG msg) override;
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  // IPersistStreamInit
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  STDMETHODIMP Load(LPSTREAM) override { return E_NOTIMPL; }
  STDMETHODIMP Save(LPSTREAM, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
  STDMETHODIMP InitNew() override;

 private:
  ~CRecordingControl();
  void Record(std::string call) { m_calls.push_back(std::move(call)); }
  HRESULT ActivateInPlace();

  ULONG m_refs = 1;
  RecordingControlOptions m_options;
  std::vector<std::string> m_calls;
  Microsoft::WRL::ComPtr<IOleClientSite> m_site;
  Microsoft::WRL::ComPtr<IOleInPlaceSite> m_inPlaceSite;
  Microsoft::WRL::ComPtr<IOleInPlaceFrame> m_frame;
  HWND m_window = nullptr;
  RECT m_position{};
  SIZEL m_extent{};
  bool m_uiActive = false;
};

// Makes kRecordingControlClsid creatable in this process (CoCreateInstance, in-process) while it
// lives; each created control is kept for the test to inspect.
class CRecordingControlClass {
 public:
  explicit CRecordingControlClass(RecordingControlOptions options = {});
  ~CRecordingControlClass();
  CRecordingControlClass(const CRecordingControlClass&) = delete;
  CRecordingControlClass& operator=(const CRecordingControlClass&) = delete;

  bool IsRegistered() const { return m_cookie != 0; }
  // The controls created so far, oldest first.
  const std::vector<Microsoft::WRL::ComPtr<CRecordingControl>>& Created() const;
  CRecordingControl* Last() const;
  void Forget();

 private:
  class CFactory;
  CFactory* m_factory;
  DWORD m_cookie = 0;
};

// Owns a new COM object's creation reference (the ComPtr's own Attach adds a reference).
template <class T>
Microsoft::WRL::ComPtr<T> AdoptNew(T* created) {
  Microsoft::WRL::ComPtr<T> owner;
  *owner.GetAddressOf() = created;
  return owner;
}

// Text of a class id in braces.
std::wstring ClsidText(const CLSID& clsid);
// "left,top,right,bottom", as the control records rectangles.
std::string RectText(const RECT& r);

}  // namespace kx::test
