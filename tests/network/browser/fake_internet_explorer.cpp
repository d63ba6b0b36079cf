/*
 * Puts a scripted browser in the place of Internet Explorer by registering a class factory for
 * CLSID_InternetExplorer in this process. A creation request reaches the factory, which counts it
 * and hands out its one browser object. The browser answers from the shared FakeBrowserScript and
 * notes there what it was asked, so a test sets the script before the opener runs and reads the
 * counters afterwards. The fixture destroys browser and factory itself, whatever their reference
 * counts, so callers must have released their pointers by then. COM must be initialized on the
 * thread before the fixture is created.
 */
#include "network/browser/fake_internet_explorer.h"

#include <mshtml.h>

namespace kx::test {
namespace {

// A page. It answers for IHTMLDocument2 with its IDispatch part: the opener only learns from it
// that the browser shows an HTML document, and releases it.
class CPage final : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // The pointer given out for IHTMLDocument2 has only the seven entries of IDispatch behind it:
    // three of IUnknown and four of its own. Code that calls a method of IHTMLDocument2 itself
    // needs a fuller page here.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLDocument2) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is copied first, because m_refs no longer exists after the delete.
    const ULONG refs = --m_refs;
    if (refs == 0) delete this;
    return refs;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

 private:
  // The count starts with the creator's reference. get_Document passes that one on to its caller,
  // so it calls no AddRef, and the caller's Release destroys the page.
  ULONG m_refs = 1;
};

}  // namespace

// The one browser that every creation request gets. It keeps no state except its reference count;
// answers and counters live in the script, which must outlive it.
class CFakeInternetExplorer::CBrowser final : public IWebBrowser2 {
 public:
  explicit CBrowser(FakeBrowserScript& script) : m_script(script) {}
  ULONG References() const { return m_refs; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // The five interfaces form a single chain of inheritance that ends in IWebBrowser2, so one
    // pointer serves them all.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IWebBrowser ||
        riid == IID_IWebBrowserApp || riid == IID_IWebBrowser2) {
      *ppv = static_cast<IWebBrowser2*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The count is a plain number without interlocked operations, so the object is meant for use on
  // one thread.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  // The fixture holds the first reference and destroys the object itself.
  ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }

  HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
    // A null BSTR stands for an empty string and is recorded as such. The URL is noted before the
    // result is returned, so it can be checked even when the script makes the navigation fail.
    m_script.navigatedTo = url ? url : L"";
    return m_script.navigateResult;
  }
  HRESULT STDMETHODCALLTYPE get_ReadyState(READYSTATE* state) override {
    // The count goes up before the comparison, so pollsUntilComplete is the number of polls
    // answered with "loading". With 2, polls 1 and 2 give loading and poll 3 gives complete; with
    // 0 the first poll gives complete. A negative number means that the page never completes, for
    // tests of a caller that gives up.
    ++m_script.readyStatePolls;
    const bool loading =
        m_script.pollsUntilComplete < 0 || m_script.readyStatePolls <= m_script.pollsUntilComplete;
    *state = loading ? READYSTATE_LOADING : READYSTATE_COMPLETE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Busy(VARIANT_BOOL* busy) override {
    // Works like the ready state but without a special case: with pollsWhileBusy at 1, the first
    // poll says busy and the second does not. Zero or a negative number means never busy.
    ++m_script.busyPolls;
    *busy = m_script.busyPolls <= m_script.pollsWhileBusy ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Document(IDispatch** document) override {
    // Without a document the call still succeeds and gives a null pointer, so a caller has to test
    // the pointer as well as the result. Each query that finds a document creates a new page,
    // which the caller owns.
    ++m_script.documentQueries;
    *document = m_script.showsDocument ? new CPage : nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL value) override {
    m_script.visible = value != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Quit() override {
    // Quitting does not destroy the object, since callers may still hold references. From here on
    // get_Document gives null, like a browser that no longer shows a page.
    ++m_script.quits;
    m_script.showsDocument = false;
    return S_OK;
  }

  // What the opener never asks.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }
  // IWebBrowser2 is abstract, so these methods have to exist. They fail without touching their
  // output parameters. If the opener starts to use one of them, give it a scripted answer, or the
  // opener will only see its error path.
  HRESULT STDMETHODCALLTYPE GoBack() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoForward() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoHome() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GoSearch() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Refresh() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Refresh2(VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stop() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Container(IDispatch**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TopLevelContainer(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Type(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Left(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Left(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Top(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Top(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Width(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Width(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Height(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Height(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_LocationName(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_LocationURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ClientToWindow(int*, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE PutProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetProperty(BSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_HWND(SHANDLE_PTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_FullName(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Path(BSTR*) override { return E_NOTIMPL; }
  // Visibility can be set but not read back through the interface; tests find the last value in
  // the script.
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_StatusBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_StatusText(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_StatusText(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ToolBar(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ToolBar(int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MenuBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_FullScreen(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_FullScreen(VARIANT_BOOL) override { return E_NOTIMPL; }
  // Only Navigate is scripted. An opener that changed to this method would get an error, and
  // navigatedTo would stay as it was.
  HRESULT STDMETHODCALLTYPE Navigate2(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE QueryStatusWB(OLECMDID, OLECMDF*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ExecWB(OLECMDID, OLECMDEXECOPT, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ShowBrowserBar(VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Offline(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Offline(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Silent(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Silent(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_RegisterAsBrowser(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_RegisterAsDropTarget(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_RegisterAsDropTarget(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TheaterMode(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_TheaterMode(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AddressBar(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Resizable(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL) override { return E_NOTIMPL; }

 private:
  FakeBrowserScript& m_script;
  // The first reference belongs to the fixture; OutsideReferences subtracts it again.
  ULONG m_refs = 1;
};

// Connects COM's creation call with the existing browser object. It owns neither the browser nor
// the script, and both must outlive it.
class CFakeInternetExplorer::CFactory final : public IClassFactory {
 public:
  CFactory(CBrowser& browser, FakeBrowserScript& script) : m_browser(browser), m_script(script) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  // Never deletes, even at zero, because the fixture destroys the factory after it has revoked the
  // registration.
  ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    *ppv = nullptr;
    // The output pointer is already null here, as COM requires on failure. A refused aggregation
    // is not counted as a creation.
    if (outer) return CLASS_E_NOAGGREGATION;
    // Counted before the interface is asked for, so a request for an unsupported interface also
    // shows up in the number.
    ++m_script.created;
    // No new object is made: QueryInterface adds a reference to the shared browser. Two creations
    // give two references to the same object, and the poll counters run on from the first to the
    // second.
    return m_browser.QueryInterface(riid, ppv);
  }
  // Locks need no counting, since the lifetime of the fixture alone decides how long the factory
  // stays available.
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  CBrowser& m_browser;
  FakeBrowserScript& m_script;
  ULONG m_refs = 1;
};

// The factory's initializer dereferences m_pBrowser, so the class must keep m_pBrowser declared
// before m_pFactory.
CFakeInternetExplorer::CFakeInternetExplorer()
    : m_pBrowser(new CBrowser(m_script)), m_pFactory(new CFactory(*m_pBrowser, m_script)) {
  // Multiple use keeps the registration valid after the first creation request. If registration
  // fails, the cookie is set to 0, which the destructor takes as nothing to revoke.
  if (FAILED(::CoRegisterClassObject(CLSID_InternetExplorer, m_pFactory, CLSCTX_LOCAL_SERVER,
                                     REGCLS_MULTIPLEUSE, &m_cookie)))
    m_cookie = 0;
}

CFakeInternetExplorer::~CFakeInternetExplorer() {
  // Revoking comes first: it ends COM's use of the factory, so no new request can reach it. Then
  // the factory goes, which refers to the browser, and then the browser. The script is a member
  // and outlives this body.
  if (m_cookie) ::CoRevokeClassObject(m_cookie);
  delete m_pFactory;
  delete m_pBrowser;
}

// The count without the fixture's own reference. After one creation it is 2 - 1 = 1, and after the
// caller's Release it is 0. One Release too many gives 0 - 1, which wraps to 4294967295, so a
// comparison with 0 catches that as well as a forgotten Release.
ULONG CFakeInternetExplorer::OutsideReferences() const { return m_pBrowser->References() - 1; }

}  // namespace kx::test
