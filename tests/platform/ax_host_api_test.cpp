// What a host window's owner relies on: finding host and control, attaching a control, size,
// focus and the UI-handler slot.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/ax_host.h"
#include "platform/control_host_classes.h"
#include "platform/host_fixture.h"

namespace kx::test {
namespace {

using Microsoft::WRL::ComPtr;
using platform::CAxHost;

IUnknown* IdentityOf(IUnknown* object) {
  ComPtr<IUnknown> identity;
  if (object) object->QueryInterface(IID_PPV_ARGS(&identity));
  return identity.Get();  // compared only, while the object is alive
}

TEST_F(HostTest, RegisteredMessagesYieldTheHostAndTheControl) {
  ASSERT_NE(platform::ControlHostGetHostMessage(), 0u);
  ASSERT_NE(platform::ControlHostGetControlMessage(), 0u);
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  const ULONG controlRefs = control->RefCount();

  auto* hostUnknown =
      reinterpret_cast<IUnknown*>(::SendMessageW(host, platform::ControlHostGetHostMessage(), 0, 0));
  auto* controlUnknown =
      reinterpret_cast<IUnknown*>(::SendMessageW(host, platform::ControlHostGetControlMessage(), 0, 0));
  EXPECT_EQ(IdentityOf(hostUnknown), IdentityOf(control->Site()));
  EXPECT_EQ(IdentityOf(controlUnknown), IdentityOf(static_cast<IOleObject*>(control)));
  EXPECT_EQ(control->RefCount(), controlRefs) << "the messages hand out borrowed pointers";
  ::DestroyWindow(host);
}

TEST_F(HostTest, QueryHostedControlAnswersOnlyForHostWindowsWithAControl) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  ComPtr<IOleInPlaceObject> inPlace;
  EXPECT_EQ(platform::QueryHostedControl(host, IID_PPV_ARGS(&inPlace)), S_OK);
  EXPECT_TRUE(inPlace);
  ComPtr<IOleObject> other;
  EXPECT_EQ(platform::QueryHostedControl(Parent(), IID_PPV_ARGS(&other)), E_NOINTERFACE);
  EXPECT_EQ(platform::QueryHostedControl(nullptr, IID_PPV_ARGS(&other)), E_INVALIDARG);
  EXPECT_EQ(platform::QueryHostedControl(host, IID_IOleObject, nullptr), E_POINTER);
  HRESULT fromOtherThread = S_OK;
  std::thread([&] {
    ComPtr<IOleObject> elsewhere;
    fromOtherThread = platform::QueryHostedControl(host, IID_PPV_ARGS(&elsewhere));
  }).join();
  EXPECT_EQ(fromOtherThread, RPC_E_WRONG_THREAD);
  ::DestroyWindow(host);
}

TEST_F(HostTest, FromWindowFindsOnlyHostsOfThisThread) {
  HWND host = CreateHost(L"");
  ASSERT_NE(host, nullptr);
  EXPECT_NE(CAxHost::FromWindow(host), nullptr);
  EXPECT_EQ(CAxHost::FromWindow(Parent()), nullptr);
  EXPECT_EQ(CAxHost::FromWindow(nullptr), nullptr);
  CAxHost* fromOtherThread = reinterpret_cast<CAxHost*>(1);
  std::thread([&] { fromOtherThread = CAxHost::FromWindow(host); }).join();
  EXPECT_EQ(fromOtherThread, nullptr);
  ::DestroyWindow(host);
}

TEST_F(HostTest, AttachControlActivatesAnInitialisedControlAndReplacesTheOldOne) {
  HWND host = CreateHost(L"", 160, 80);
  ASSERT_NE(host, nullptr);
  CAxHost* axHost = CAxHost::FromWindow(host);
  ASSERT_NE(axHost, nullptr);
  ComPtr<CRecordingControl> first = AdoptNew(new CRecordingControl());
  ComPtr<CRecordingControl> second = AdoptNew(new CRecordingControl());

  ASSERT_EQ(axHost->AttachControl(static_cast<IOleObject*>(first.Get())), S_OK);
  EXPECT_EQ(first->Calls(),
            (std::vector<std::string>{"SetClientSite(site)", "SetExtent",
                                      "DoVerb(INPLACEACTIVATE,0,0,160,80)", "GetWindowContext(0,0,160,80)"}))
      << "an attached control is not initialised again";

  ASSERT_EQ(axHost->AttachControl(static_cast<IOleObject*>(second.Get())), S_OK);
  EXPECT_EQ(first->Calls().back(), "SetClientSite(null)");
  EXPECT_EQ(first->RefCount(), 1u);
  EXPECT_EQ(axHost->GetControlUnknown(), static_cast<IOleObject*>(second.Get()));

  ASSERT_EQ(axHost->AttachControl(nullptr), S_OK);
  EXPECT_EQ(second->Calls().back(), "SetClientSite(null)");
  EXPECT_EQ(second->RefCount(), 1u);
  EXPECT_EQ(axHost->GetControlUnknown(), nullptr);
  ::DestroyWindow(host);
}

TEST_F(HostTest, ControlFollowsTheWindowSize) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);

  ASSERT_TRUE(::MoveWindow(host, 0, 0, 300, 150, TRUE));
  EXPECT_EQ(control->Calls().back(), "SetObjectRects(0,0,300,150)");
  EXPECT_EQ(RectText(ClientRectOf(control->ControlWindow())), "0,0,300,150");
  HDC screen = ::GetDC(nullptr);
  const int dpiX = ::GetDeviceCaps(screen, LOGPIXELSX), dpiY = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(control->LastExtent().cx, ::MulDiv(300, 2540, dpiX));
  EXPECT_EQ(control->LastExtent().cy, ::MulDiv(150, 2540, dpiY));

  // A control that asks for another place is given the client area again.
  ASSERT_EQ(control->RequestPosition({5, 5, 50, 50}), S_OK);
  EXPECT_EQ(control->Calls().back(), "SetObjectRects(0,0,300,150)");
  ::DestroyWindow(host);
}

TEST_F(HostTest, FocusOnTheHostUIActivatesTheControlOnceAndReachesItsWindow) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);

  ::SetFocus(host);
  EXPECT_EQ(::GetFocus(), control->ControlWindow());
  EXPECT_TRUE(CAxHost::FromWindow(host)->IsUIActive());
  EXPECT_TRUE(control->Called("DoVerb(UIACTIVATE,0,0,200,100)"));

  ::SetFocus(Parent());
  const int before = static_cast<int>(control->Calls().size());
  ::SetFocus(host);
  EXPECT_EQ(::GetFocus(), control->ControlWindow());
  EXPECT_EQ(static_cast<int>(control->Calls().size()), before) << "an active control is not activated again";
  ::DestroyWindow(host);
}

// Records GetHostInfo and answers it as a DPI-aware host would.
class CTestUIHandler final : public IDocHostUIHandler {
 public:
  int hostInfoCalls = 0;
  ULONG RefCount() {
    AddRef();
    return Release();
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) {
      *ppv = static_cast<IDocHostUIHandler*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override { return --m_refs; }  // lives on the test's stack
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
    ++hostInfoCalls;
    info->dwFlags |= DOCHOSTUIFLAG_DPI_AWARE;
    return S_OK;
  }
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return E_NOTIMPL; }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP HideUI() override { return E_NOTIMPL; }
  STDMETHODIMP UpdateUI() override { return E_NOTIMPL; }
  STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  STDMETHODIMP GetExternal(IDispatch**) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }

 private:
  ULONG m_refs = 1;
};

TEST_F(HostTest, SiteForwardsDocHostCallsToTheExternalUIHandler) {
  HWND host = CreateHost(ClsidText(kRecordingControlClsid).c_str());
  ASSERT_NE(host, nullptr);
  CRecordingControl* control = Controls().Last();
  ASSERT_NE(control, nullptr);
  ComPtr<IDocHostUIHandler> siteHandler = Query<IDocHostUIHandler>(control->Site());
  ASSERT_TRUE(siteHandler) << "an HTML control finds the handler on its client site";

  DOCHOSTUIINFO info{sizeof(info)};
  EXPECT_EQ(siteHandler->GetHostInfo(&info), E_NOTIMPL) << "without a handler the control keeps its defaults";
  IDispatch* external = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(siteHandler->GetExternal(&external), E_NOTIMPL);
  EXPECT_EQ(external, nullptr);

  CTestUIHandler handler;
  CAxHost::FromWindow(host)->SetExternalUIHandler(&handler);
  EXPECT_EQ(siteHandler->GetHostInfo(&info), S_OK);
  EXPECT_EQ(handler.hostInfoCalls, 1);
  EXPECT_TRUE(info.dwFlags & DOCHOSTUIFLAG_DPI_AWARE);
  EXPECT_EQ(handler.RefCount(), 2u) << "the host holds one reference";

  siteHandler.Reset();
  ::DestroyWindow(host);
  EXPECT_EQ(handler.RefCount(), 1u) << "released with the window";
}

}  // namespace
}  // namespace kx::test
