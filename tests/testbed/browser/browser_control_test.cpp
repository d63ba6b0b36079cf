// The browser control's class, created by its class id in the prefix and embedded as a control
// host embeds it: a client site with an in-place site, an event sink on DWebBrowserEvents2, and the
// documents read through IHTMLDocument2. Pages come from the test's loopback server.
#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <gtest/gtest.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <ocidl.h>

#include <string>
#include <vector>

#include "com/com_object.h"
#include "platform/bstr.h"
#include "platform/variant.h"
#include "support/pump/message_pump.h"
#include "testbed/browser/chromium_folders.h"
#include "testbed/browser/page_server.h"
#include "testbed/browser/test_site.h"

namespace kx::control {
namespace {

using Microsoft::WRL::ComPtr;

// The least of a control host: a window, a client site and an in-place site over it.
class CSite final : public com::CComObject<CSite, IOleClientSite, IOleInPlaceSite> {
 public:
  explicit CSite(HWND window) : m_window(window) {}
  void* QueryMore(REFIID iid) {
    return iid == __uuidof(IOleWindow) ? static_cast<IOleInPlaceSite*>(this) : nullptr;
  }

  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = m_window;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
    ++activations;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                             LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO) override {
    *frame = nullptr;
    *document = nullptr;
    *position = *clip = RECT{0, 0, 640, 480};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(WINBOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
    --activations;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  int activations = 0;

 private:
  HWND m_window;
};

struct CEvent {
  DISPID id;
  std::wstring url;
  bool top;
  long status;
};

// Records the control's events as a sink of DWebBrowserEvents2 sees them.
class CSink final : public com::CComObject<CSink, IDispatch> {
 public:
  explicit CSink(IDispatch* top) : m_top(top) {}
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    if (id != DISPID_BEFORENAVIGATE2 && id != DISPID_NAVIGATECOMPLETE2 && id != DISPID_DOCUMENTCOMPLETE &&
        id != DISPID_NAVIGATEERROR)
      return S_OK;
    // pDisp first and the URL by reference second, in every one of them (arguments come reversed).
    const VARIANT* args = parameters->rgvarg;
    UINT count = parameters->cArgs;
    CEvent event{id, args[count - 2].pvarVal->bstrVal, args[count - 1].pdispVal == m_top, 0};
    if (id == DISPID_NAVIGATEERROR) event.status = args[1].pvarVal->lVal;
    events.push_back(event);
    return S_OK;
  }

  std::vector<CEvent> events;

 private:
  IDispatch* m_top;
};

std::wstring Text(BSTR text) { return text ? std::wstring(text, ::SysStringLen(text)) : std::wstring(); }

bool IsOurs() {
  wchar_t server[MAX_PATH] = {};
  LONG size = sizeof(server);
  ::RegQueryValueW(HKEY_CLASSES_ROOT, L"CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32",
                   server, &size);
  return std::wstring(server).find(L"kxbrowsercontrol.dll") != std::wstring::npos;
}

class BrowserControlTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    ASSERT_TRUE(IsOurs()) << "the browser control's class is not the stand-in; register_browser_standins of "
                             "testbed/lib/browser.sh registers it in the prefix";
    m_window = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_EQ(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IWebBrowser2,
                                 reinterpret_cast<void**>(m_browser.GetAddressOf())),
              S_OK);
    ASSERT_EQ(m_browser.As(&m_object), S_OK);
    DWORD status = 0;
    ASSERT_EQ(m_object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_TRUE(status & OLEMISC_SETCLIENTSITEFIRST);
    m_site = com::MakeObject<CSite>(m_window);
    ASSERT_EQ(m_object->SetClientSite(m_site.Get()), S_OK);
    ComPtr<IPersistStreamInit> persist;
    ASSERT_EQ(m_browser.As(&persist), S_OK);
    ASSERT_EQ(persist->InitNew(), S_OK);
    RECT position{0, 0, 640, 480};
    ASSERT_EQ(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site.Get(), 0, m_window, &position),
              S_OK);

    ComPtr<IDispatch> top;
    ASSERT_EQ(m_browser.As(&top), S_OK);
    m_sink = com::MakeObject<CSink>(top.Get());
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(m_browser.As(&container), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_point), S_OK);
    ASSERT_EQ(m_point->Advise(m_sink.Get(), &m_cookie), S_OK);

    m_server.Serve(
        "/top", {200,
                 "<html><head><title>Top page</title></head><body>"
                 "<form name=\"login\" action=\"/post\"><input type=\"hidden\" name=\"ticket\" value=\"T-1\">"
                 "<input id=\"mail\" value=\"a@b.example\"></form><div id=\"box\"></div>"
                 "<iframe name=\"inner\" src=\"/inner\"></iframe></body></html>"});
    m_server.Serve("/inner", {200, "<title>Inner page</title><input name=\"result\" value=\"1\">"});
    m_server.Serve("/denied", {401, "<title>Denied</title>"});
  }

  void TearDown() override {
    if (m_point) m_point->Unadvise(m_cookie);
    m_point.Reset();
    if (m_object) {
      m_object->Close(OLECLOSE_NOSAVE);
      m_object->SetClientSite(nullptr);
    }
    m_object.Reset();
    m_browser.Reset();
    m_sink.Reset();
    if (m_window) ::DestroyWindow(m_window);
    ::CoUninitialize();
    EXPECT_TRUE(test::ChromiumFoldersOfThisProcess().empty());
  }

  // Navigates and dispatches messages until the top document completed.
  void NavigateTo(const std::string& path) { NavigateToUrl(m_server.WideUrl(path)); }
  void NavigateToUrl(const std::wstring& address) {
    m_sink->events.clear();
    platform::CComVariant url(address.c_str());
    platform::CComVariant flags(static_cast<long>(navNoReadFromCache | navNoWriteToCache));
    ASSERT_EQ(m_browser->Navigate2(&url, &flags, nullptr, nullptr, nullptr), S_OK);
    EXPECT_TRUE(m_sink->events.empty());  // events come later, through the message loop
    ASSERT_TRUE(test::PumpUntil([&] { return TopCompleted(); }));
  }

  bool TopCompleted() const {
    for (const CEvent& event : m_sink->events)
      if (event.id == DISPID_DOCUMENTCOMPLETE && event.top) return true;
    return false;
  }

  std::wstring Title() {
    ComPtr<IHTMLDocument2> document = Document();
    platform::CComBSTR title;
    if (document) document->get_title(title.Put());
    return Text(title);
  }

  // The value of the document's input of that name; nothing when there is none.
  ComPtr<IHTMLInputTextElement> Input(const wchar_t* name) {
    ComPtr<IHTMLElementCollection> all;
    ComPtr<IDispatch> item;
    ComPtr<IHTMLInputTextElement> input;
    ComPtr<IHTMLDocument2> document = Document();
    if (document && SUCCEEDED(document->get_all(&all)) &&
        SUCCEEDED(all->item(platform::CComVariant(name), platform::CComVariant(0L), &item)) && item)
      item.As(&input);
    return input;
  }

  ComPtr<IHTMLDocument2> Document() {
    ComPtr<IDispatch> dispatch;
    EXPECT_EQ(m_browser->get_Document(&dispatch), S_OK);
    ComPtr<IHTMLDocument2> document;
    if (dispatch) dispatch.As(&document);
    return document;
  }

  test::CPageServer m_server;
  HWND m_window = nullptr;
  ComPtr<IWebBrowser2> m_browser;
  ComPtr<IOleObject> m_object;
  ComPtr<CSite> m_site;
  ComPtr<CSink> m_sink;
  ComPtr<IConnectionPoint> m_point;
  DWORD m_cookie = 0;
};

TEST_F(BrowserControlTest, EmbedsInTheHostWindowAndLetsKeysPass) {
  ComPtr<IOleInPlaceObject> inPlace;
  ASSERT_EQ(m_browser.As(&inPlace), S_OK);
  HWND control = nullptr;
  ASSERT_EQ(inPlace->GetWindow(&control), S_OK);
  EXPECT_EQ(::GetParent(control), m_window);
  EXPECT_EQ(m_site->activations, 1);
  RECT moved{10, 20, 310, 220};
  ASSERT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
  RECT client{};
  ::GetClientRect(control, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);

  ComPtr<IOleInPlaceActiveObject> active;
  ASSERT_EQ(m_browser.As(&active), S_OK);
  MSG key{control, WM_KEYDOWN, VK_TAB, 0};
  EXPECT_EQ(active->TranslateAccelerator(&key), S_FALSE);

  ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
  EXPECT_FALSE(::IsWindow(control));
  EXPECT_EQ(m_site->activations, 0);
  ComPtr<IDispatch> none;
  EXPECT_EQ(m_browser->get_Document(&none), S_FALSE);  // nothing navigated yet
  EXPECT_EQ(none, nullptr);
}

TEST_F(BrowserControlTest, EventsComeInTheControlsOrderWithFramesBeforeTheirPage) {
  NavigateTo("/top");
  std::vector<std::pair<DISPID, bool>> seen;
  for (const CEvent& event : m_sink->events) seen.emplace_back(event.id, event.top);
  EXPECT_EQ(seen, (std::vector<std::pair<DISPID, bool>>{{DISPID_BEFORENAVIGATE2, true},
                                                        {DISPID_NAVIGATECOMPLETE2, true},
                                                        {DISPID_BEFORENAVIGATE2, false},
                                                        {DISPID_NAVIGATECOMPLETE2, false},
                                                        {DISPID_DOCUMENTCOMPLETE, false},
                                                        {DISPID_DOCUMENTCOMPLETE, true}}));
  EXPECT_EQ(m_sink->events.front().url, m_server.WideUrl("/top"));
  EXPECT_EQ(m_sink->events[4].url, m_server.WideUrl("/inner"));
  READYSTATE state{};
  ASSERT_EQ(m_browser->get_ReadyState(&state), S_OK);
  EXPECT_EQ(state, READYSTATE_COMPLETE);
}

TEST_F(BrowserControlTest, DocumentGivesTitleNamedFieldsFormsAndFrames) {
  NavigateTo("/top");
  ComPtr<IHTMLDocument2> document = Document();
  ASSERT_NE(document, nullptr);
  platform::CComBSTR title;
  ASSERT_EQ(document->get_title(title.Put()), S_OK);
  EXPECT_EQ(Text(title), L"Top page");

  ComPtr<IHTMLElementCollection> all;
  ASSERT_EQ(document->get_all(&all), S_OK);
  struct {
    const wchar_t* name;
    const wchar_t* value;  // nullptr: no element
  } const fields[] = {
      {L"ticket", L"T-1"}, {L"mail", L"a@b.example"}, {L"result", nullptr}, {L"nothing", nullptr}};
  for (const auto& field : fields) {
    ComPtr<IDispatch> item;
    ASSERT_EQ(all->item(platform::CComVariant(field.name), platform::CComVariant(0L), &item), S_OK)
        << field.name;
    if (!field.value) {
      EXPECT_EQ(item, nullptr) << field.name;  // the frame's fields are not the page's
      continue;
    }
    ComPtr<IHTMLInputTextElement> input;
    ASSERT_EQ(item.As(&input), S_OK) << field.name;
    platform::CComBSTR value;
    ASSERT_EQ(input->get_value(value.Put()), S_OK);
    EXPECT_EQ(Text(value), field.value);
  }
  ComPtr<IDispatch> box;
  ASSERT_EQ(all->item(platform::CComVariant(L"box"), platform::CComVariant(0L), &box), S_OK);
  ComPtr<IHTMLInputTextElement> notInput;
  EXPECT_EQ(box.As(&notInput), E_NOINTERFACE);

  ComPtr<IHTMLElementCollection> forms;
  ASSERT_EQ(document->get_forms(&forms), S_OK);
  LONG count = 0;
  ASSERT_EQ(forms->get_length(&count), S_OK);
  EXPECT_EQ(count, 1);
  ComPtr<IDispatch> formItem;
  ASSERT_EQ(forms->item(platform::CComVariant(L"login"), platform::CComVariant(), &formItem), S_OK);
  ComPtr<IHTMLFormElement> form;
  ASSERT_EQ(formItem.As(&form), S_OK);
  platform::CComBSTR action;
  ASSERT_EQ(form->get_action(action.Put()), S_OK);
  EXPECT_EQ(Text(action), L"/post");
  ASSERT_EQ(form->get_length(&count), S_OK);
  EXPECT_EQ(count, 2);

  ComPtr<IHTMLFramesCollection2> frames;
  ASSERT_EQ(document->get_frames(&frames), S_OK);
  ASSERT_EQ(frames->get_length(&count), S_OK);
  ASSERT_EQ(count, 1);
  platform::CComVariant index(0L);
  platform::CComVariant frame;
  ASSERT_EQ(frames->item(&index, frame.Put()), S_OK);
  ASSERT_EQ(frame.vt, VT_DISPATCH);
  ComPtr<IHTMLWindow2> window;
  ASSERT_EQ(frame.pdispVal->QueryInterface(IID_PPV_ARGS(&window)), S_OK);
  ComPtr<IHTMLDocument2> inner;
  ASSERT_EQ(window->get_document(&inner), S_OK);
  platform::CComBSTR innerTitle;
  ASSERT_EQ(inner->get_title(innerTitle.Put()), S_OK);
  EXPECT_EQ(Text(innerTitle), L"Inner page");

  ComPtr<ICustomDoc> custom;
  ASSERT_EQ(document.As(&custom), S_OK);
  EXPECT_EQ(custom->SetUIHandler(nullptr), S_OK);
}

TEST_F(BrowserControlTest, HttpErrorIsANavigateErrorWithItsStatusBeforeTheErrorPageCompletes) {
  NavigateTo("/denied");
  std::vector<DISPID> seen;
  for (const CEvent& event : m_sink->events) seen.push_back(event.id);
  EXPECT_EQ(seen, (std::vector<DISPID>{DISPID_BEFORENAVIGATE2, DISPID_NAVIGATEERROR, DISPID_NAVIGATECOMPLETE2,
                                       DISPID_DOCUMENTCOMPLETE}));
  EXPECT_EQ(m_sink->events[1].status, 401);
  EXPECT_TRUE(m_sink->events[1].top);
  platform::CComBSTR title;
  ASSERT_EQ(Document()->get_title(title.Put()), S_OK);
  EXPECT_EQ(Text(title), L"Denied");
}

TEST_F(BrowserControlTest, RefusedConnectionIsANavigateErrorOfTheUrlMoniker) {
  std::string closed;
  {
    test::CPageServer gone;
    closed = gone.Url("/");
  }
  m_sink->events.clear();
  platform::CComVariant url(std::wstring(closed.begin(), closed.end()).c_str());
  ASSERT_EQ(m_browser->Navigate2(&url, nullptr, nullptr, nullptr, nullptr), S_OK);
  ASSERT_TRUE(test::PumpUntil([&] {
    for (const CEvent& event : m_sink->events)
      if (event.id == DISPID_DOCUMENTCOMPLETE && event.top) return true;
    return false;
  }));
  ASSERT_GE(m_sink->events.size(), 2u);
  EXPECT_EQ(m_sink->events[1].id, DISPID_NAVIGATEERROR);
  EXPECT_EQ(m_sink->events[1].status, INET_E_CANNOT_CONNECT);
}

TEST_F(BrowserControlTest, SignsInAtTheTestSiteThroughItsIdentityProvider) {
  const std::wstring site = test::SiteOrigin(L"KX_SITE_URL");
  ASSERT_FALSE(site.empty()) << "KX_SITE_URL is unset: run the tests through ./dev, which starts the site";
  NavigateToUrl(test::FederatedLoginUrl(site));
  ASSERT_EQ(Title(), test::kIdentityProviderTitle);

  ComPtr<IHTMLInputTextElement> user = Input(L"user");
  ComPtr<IHTMLInputTextElement> password = Input(L"password");
  ASSERT_TRUE(user && password);
  ASSERT_EQ(user->put_value(platform::CComBSTR(test::kUser)), S_OK);
  ASSERT_EQ(password->put_value(platform::CComBSTR(test::kPassword)), S_OK);
  ComPtr<IHTMLDocument2> document = Document();
  ComPtr<IHTMLElementCollection> forms;
  ASSERT_EQ(document->get_forms(&forms), S_OK);
  ComPtr<IDispatch> formItem;
  ASSERT_EQ(forms->item(platform::CComVariant(0L), platform::CComVariant(), &formItem), S_OK);
  ComPtr<IHTMLFormElement> form;
  ASSERT_EQ(formItem.As(&form), S_OK);
  m_sink->events.clear();
  ASSERT_EQ(form->submit(), S_OK);

  // Every top document completes on the way: the provider's self-posting reply, then the final page.
  ASSERT_TRUE(test::PumpUntil([&] { return TopCompleted() && Title() == test::kFinalPageTitle; }));
  ComPtr<IHTMLInputTextElement> result = Input(L"result");
  ComPtr<IHTMLInputTextElement> ticket = Input(L"ticket");
  ASSERT_TRUE(result && ticket);
  platform::CComBSTR value;
  ASSERT_EQ(result->get_value(value.Put()), S_OK);
  EXPECT_EQ(Text(value), L"1");
  ASSERT_EQ(ticket->get_value(value.Put()), S_OK);
  EXPECT_FALSE(value.IsEmpty());
}

}  // namespace
}  // namespace kx::control
