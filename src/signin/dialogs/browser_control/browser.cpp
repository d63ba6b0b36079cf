#include "signin/dialogs/browser_control/browser.h"

#include "foundation/trace/trace.h"
#include "platform/ax_host.h"
#include "platform/bstr.h"
#include "platform/variant.h"

using Microsoft::WRL::ComPtr;

void CBrowser::Attach(HWND hWndControl) {
  Detach();
  m_hWnd = hWndControl;
  kx::platform::QueryHostedControl(hWndControl, m_pWebBrowser.ReleaseAndGetAddressOf());
  KX_TRACE_ERROR("[TEST PACKAGE]rollback code change of ZRTvj90997 fix");
  if (!m_pWebBrowser) return;
  const HRESULT hr = m_pWebBrowser.As(&m_pInPlaceObject);
  if (FAILED(hr)) {
    KX_TRACE_ERROR("CBrowser::Attach QueryInterface IID_IOleInPlaceActiveObject error",
                   KX_NAMED("hr", kx::trace::Hex(hr)));
  }
}

void CBrowser::Detach() {
  m_pInPlaceObject.Reset();
  m_pWebBrowser.Reset();
  m_hWnd = nullptr;
}

HRESULT CBrowser::Navigate(const wchar_t* lpszUrl, long nFlags) {
  if (!m_pWebBrowser) return E_POINTER;
  kx::platform::CComVariant url(lpszUrl);
  kx::platform::CComVariant flags(nFlags);
  return m_pWebBrowser->Navigate2(&url, &flags, nullptr, nullptr, nullptr);
}

HRESULT CBrowser::GetDocument(IHTMLDocument2** ppDocument) {
  if (ppDocument == nullptr) return E_POINTER;
  *ppDocument = nullptr;
  if (!m_pWebBrowser) return E_POINTER;
  ComPtr<IDispatch> dispatch;
  HRESULT hr = m_pWebBrowser->get_Document(dispatch.GetAddressOf());
  if (FAILED(hr)) return hr;
  if (!dispatch) return E_NOINTERFACE;
  return dispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(ppDocument));
}

HRESULT CBrowser::GetTitle(std::wstring& strTitle) {
  ComPtr<IHTMLDocument2> document;
  HRESULT hr = GetDocument(document.GetAddressOf());
  if (FAILED(hr)) return hr;
  kx::platform::CComBSTR title;
  hr = document->get_title(title.Put());
  if (FAILED(hr)) return hr;
  strTitle.assign(title.Get() ? title.Get() : L"", title.Length());
  return hr;
}

HRESULT CBrowser::GetData(const wchar_t* lpszName, std::wstring& strValue) {
  if (lpszName == nullptr) return kBadArgument;
  ComPtr<IHTMLDocument2> document;
  const HRESULT hr = GetDocument(document.GetAddressOf());
  if (FAILED(hr)) return hr;
  // From here on a page without the field is no failure: the field is simply not there.
  ComPtr<IHTMLElementCollection> all;
  if (FAILED(document->get_all(all.GetAddressOf())) || !all) return hr;
  kx::platform::CComVariant name(lpszName);
  kx::platform::CComVariant first(0L);
  ComPtr<IDispatch> item;
  if (FAILED(all->item(name, first, item.GetAddressOf())) || !item) return hr;
  ComPtr<IHTMLInputTextElement> input;
  if (FAILED(item.As(&input))) return hr;
  kx::platform::CComBSTR value;
  if (FAILED(input->get_value(value.Put()))) return hr;
  strValue.assign(value.Get() ? value.Get() : L"", value.Length());
  return hr;
}

HRESULT CBrowser::SetUIHandler() {
  ComPtr<IHTMLDocument2> document;
  HRESULT hr = GetDocument(document.GetAddressOf());
  if (FAILED(hr)) return hr;
  ComPtr<ICustomDoc> custom;
  hr = document.As(&custom);
  if (FAILED(hr)) return hr;
  return custom->SetUIHandler(&m_UIHandler);
}
