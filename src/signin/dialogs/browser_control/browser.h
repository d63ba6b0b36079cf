// CBrowser: the login dialog's hold on its browser control and on the page the control shows.
//
// Attach takes the control of a control-host window; Detach (and the destructor) lets it go. The
// page readers work on the control's current top-level document: texts are handed back whole.
// User-interface thread only (the control's single-threaded apartment).
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>
#include <wrl/client.h>

#include <string>

#include "signin/dialogs/browser_control/ui_handler.h"

class CBrowser {
 public:
  // The result of a page read given a NULL name.
  static constexpr HRESULT kBadArgument = static_cast<HRESULT>(-1);

  CBrowser() = default;
  CBrowser(const CBrowser&) = delete;
  CBrowser& operator=(const CBrowser&) = delete;
  ~CBrowser() { Detach(); }

  // Keeps hWndControl and takes its control's IWebBrowser2 and IOleInPlaceActiveObject; either
  // stays NULL when the window hosts no such control.
  void Attach(HWND hWndControl);
  void Detach();

  HWND Window() const { return m_hWnd; }
  IWebBrowser2* WebBrowser() const { return m_pWebBrowser.Get(); }
  IOleInPlaceActiveObject* InPlaceObject() const { return m_pInPlaceObject.Get(); }

  // Navigate2 with the URL and the flags (navNoReadFromCache and the like); no target, post data
  // or headers. E_POINTER when no control is attached.
  HRESULT Navigate(const wchar_t* lpszUrl, long nFlags);
  // The control's current document as IHTMLDocument2.
  HRESULT GetDocument(IHTMLDocument2** ppDocument);
  // The page title; the result of reading it.
  HRESULT GetTitle(std::wstring& strTitle);
  // The value of the page's first element named lpszName, when it is an input element. The
  // result is that of getting the document: S_OK also when the page has no such element, and
  // strValue then stays as it was. kBadArgument for a NULL name.
  HRESULT GetData(const wchar_t* lpszName, std::wstring& strValue);
  // Installs the DPI-aware host handler on the current document.
  HRESULT SetUIHandler();

 private:
  HWND m_hWnd = nullptr;
  Microsoft::WRL::ComPtr<IWebBrowser2> m_pWebBrowser;
  Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> m_pInPlaceObject;
  UIHandler m_UIHandler;
};
