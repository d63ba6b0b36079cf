#include "fake_browser.h"

#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>

#include <deque>
#include <memory>

#include "html_stubs.h"
#include "platform/bstr.h"
#include "platform/variant.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;

constexpr CLSID kBrowserControlClsid = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

// IUnknown and IDispatch of one fake; the object answers `Interface` besides.
template <class Stub, class Interface>
class CFakeObject : public Stub {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(Interface)) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  virtual ~CFakeObject() = default;

 private:
  ULONG m_refs = 1;
};

class CFakeInput final : public CFakeObject<CIHTMLInputTextElementStub, IHTMLInputTextElement> {
 public:
  explicit CFakeInput(std::wstring value) : m_value(std::move(value)) {}
  STDMETHODIMP get_value(BSTR* p) override {
    *p = ::SysAllocStringLen(m_value.data(), static_cast<UINT>(m_value.size()));
    return S_OK;
  }

 private:
  std::wstring m_value;
};

class CFakeCollection final : public CFakeObject<CIHTMLElementCollectionStub, IHTMLElementCollection> {
 public:
  explicit CFakeCollection(const FakePage& page) : m_page(page) {}
  STDMETHODIMP item(VARIANT name, VARIANT, IDispatch** pdisp) override {
    *pdisp = nullptr;
    if (name.vt != VT_BSTR) return E_INVALIDARG;
    const auto field = m_page.fields.find(name.bstrVal);
    if (field != m_page.fields.end()) *pdisp = new CFakeInput(field->second);
    return S_OK;  // as the control: no element is no failure
  }

 private:
  FakePage m_page;
};

class CFakeDocument final : public CFakeObject<CIHTMLDocument2Stub, IHTMLDocument2>, public ICustomDoc {
 public:
  explicit CFakeDocument(FakePage page) : m_page(std::move(page)) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == __uuidof(ICustomDoc)) {
      *ppv = static_cast<ICustomDoc*>(this);
      AddRef();
      return S_OK;
    }
    return CFakeObject::QueryInterface(riid, ppv);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return CFakeObject::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return CFakeObject::Release(); }
  STDMETHODIMP get_title(BSTR* p) override {
    *p = ::SysAllocStringLen(m_page.title.data(), static_cast<UINT>(m_page.title.size()));
    return S_OK;
  }
  STDMETHODIMP get_all(IHTMLElementCollection** p) override {
    *p = new CFakeCollection(m_page);
    return S_OK;
  }
  STDMETHODIMP SetUIHandler(IDocHostUIHandler* handler) override {
    ++FakeLog().uiHandlersSet;
    DOCHOSTUIINFO info{sizeof(info)};
    if (handler != nullptr) handler->GetHostInfo(&info);
    return S_OK;
  }

 private:
  FakePage m_page;
};

class CFakeBrowser final : public CFakeObject<CIWebBrowser2Stub, IWebBrowser2>,
                           public IConnectionPointContainer,
                           public IConnectionPoint,
                           public IOleInPlaceActiveObject {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IConnectionPointContainer) {
      *ppv = static_cast<IConnectionPointContainer*>(this);
    } else if (riid == IID_IOleInPlaceActiveObject || riid == IID_IOleWindow) {
      *ppv = static_cast<IOleInPlaceActiveObject*>(this);
    } else {
      return CFakeObject::QueryInterface(riid, ppv);
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return CFakeObject::AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return CFakeObject::Release(); }

  // IWebBrowser2
  STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT*, VARIANT*, VARIANT*) override {
    if (url == nullptr || url->vt != VT_BSTR) return E_INVALIDARG;
    FakeLog().navigations.emplace_back(url->bstrVal);
    FakeLog().flags.push_back(flags != nullptr && flags->vt == VT_I4 ? flags->lVal : -1);
    m_loads.push_back(url->bstrVal);
    // The control loads asynchronously: the page arrives on a later turn of the message loop.
    AddRef();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 1, &CFakeBrowser::OnLoadTimer);
    Timers()[timer] = this;
    return S_OK;
  }
  STDMETHODIMP get_Document(IDispatch** ppDisp) override {
    *ppDisp = m_document.Get();
    if (*ppDisp != nullptr) (*ppDisp)->AddRef();
    return S_OK;
  }

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
    *ppCP = nullptr;
    if (riid != DIID_DWebBrowserEvents2) return CONNECT_E_NOCONNECTION;
    *ppCP = this;
    AddRef();
    return S_OK;
  }
  // IConnectionPoint
  STDMETHODIMP GetConnectionInterface(IID* piid) override {
    *piid = DIID_DWebBrowserEvents2;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override {
    *ppCPC = this;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    if (m_sink) return CONNECT_E_ADVISELIMIT;
    if (FAILED(sink->QueryInterface(IID_PPV_ARGS(&m_sink)))) return CONNECT_E_CANNOTCONNECT;
    *cookie = 1;
    return S_OK;
  }
  STDMETHODIMP Unadvise(DWORD) override {
    m_sink.Reset();
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  // IOleInPlaceActiveObject
  STDMETHODIMP GetWindow(HWND*) override { return E_NOTIMPL; }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG) override {
    ++FakeLog().accelerators;
    return FakeLog().acceleratorResult;
  }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

 private:
  static std::map<UINT_PTR, CFakeBrowser*>& Timers() {
    static std::map<UINT_PTR, CFakeBrowser*> timers;
    return timers;
  }

  static void CALLBACK OnLoadTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    const auto found = Timers().find(timer);
    if (found == Timers().end()) return;
    ComPtr<CFakeBrowser> browser;
    *browser.GetAddressOf() = found->second;  // adopts the reference that Navigate2 took
    Timers().erase(found);
    browser->Load();
  }

  // Plays the oldest navigation: each timer tick takes one, in the order asked.
  void Load() {
    if (m_loads.empty()) return;
    const std::wstring url = m_loads.front();
    m_loads.pop_front();
    const auto scripted = FakePages().find(url);
    const FakePage page = scripted != FakePages().end() ? scripted->second : FakePage{};
    Fire(DISPID_BEFORENAVIGATE2, url, 7);
    if (page.status != 0) Fire(DISPID_NAVIGATEERROR, url, 5, page.status);
    // A replaced navigation still reports what it had done before the next one was asked: at
    // worst all of it, its document shown until the next one's.
    *m_document.ReleaseAndGetAddressOf() = new CFakeDocument(page);
    for (int frame = 0; frame < page.frames; ++frame) Fire(DISPID_DOCUMENTCOMPLETE, url + L"/frame", 2);
    Fire(DISPID_DOCUMENTCOMPLETE, url, 2);
  }

  // An event with the browser first, the URL second, and the rest as empty or given values,
  // passed last first as IDispatch::Invoke takes them.
  void Fire(DISPID id, const std::wstring& url, size_t count, long status = 0) {
    if (!m_sink) return;
    if (id == DISPID_DOCUMENTCOMPLETE) ++FakeLog().documentCompletes;
    ComPtr<IDispatch> sink = m_sink;
    platform::CComVariant urlValue(url.c_str());
    platform::CComVariant statusValue(status);
    platform::CComVariant empty;
    VARIANT_BOOL cancel = VARIANT_FALSE;
    std::vector<VARIANT> args(count);
    const auto at = [&](size_t index) -> VARIANT& { return args[count - 1 - index]; };
    for (size_t i = 0; i < count; ++i) {
      at(i).vt = VT_BYREF | VT_VARIANT;
      at(i).pvarVal = &empty;
    }
    at(0).vt = VT_DISPATCH;
    at(0).pdispVal = static_cast<IWebBrowser2*>(this);
    at(1).pvarVal = &urlValue;
    if (id == DISPID_NAVIGATEERROR) at(3).pvarVal = &statusValue;
    at(count - 1).vt = id == DISPID_DOCUMENTCOMPLETE ? VT_BYREF | VT_VARIANT : VT_BYREF | VT_BOOL;
    if (id != DISPID_DOCUMENTCOMPLETE) at(count - 1).pboolVal = &cancel;
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(count), 0};
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }

  std::deque<std::wstring> m_loads;  // asked and not played yet
  ComPtr<IDispatch> m_sink;
  ComPtr<IHTMLDocument2> m_document;
};

class CFakeBrowserFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // static lifetime
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    ComPtr<CFakeBrowser> browser;
    *browser.GetAddressOf() = new CFakeBrowser;
    return browser->QueryInterface(riid, ppv);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

CFakeBrowserFactory g_factory;

}  // namespace

std::map<std::wstring, FakePage>& FakePages() {
  static std::map<std::wstring, FakePage> pages;
  return pages;
}

FakeBrowserLog& FakeLog() {
  static FakeBrowserLog log;
  return log;
}

CFakeBrowserRegistration::CFakeBrowserRegistration() {
  FakePages().clear();
  FakeLog() = FakeBrowserLog{};
  if (FAILED(::CoRegisterClassObject(kBrowserControlClsid, &g_factory, CLSCTX_INPROC_SERVER,
                                     REGCLS_MULTIPLEUSE, &m_cookie))) {
    m_cookie = 0;
  }
}

CFakeBrowserRegistration::~CFakeBrowserRegistration() {
  if (m_cookie != 0) ::CoRevokeClassObject(m_cookie);
}

}  // namespace kx::test
