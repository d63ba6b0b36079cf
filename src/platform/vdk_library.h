// The window library VDKDll64.dll: its exports and its application object, as the module calls
// them. The library is ours too (companions/vdk); the layout here is the binary contract between
// the two and must not change: the object is reached by virtual slot.
#pragma once

#include <windows.h>

#include <cstddef>

namespace kx::vdk {

// Property of the application object: the colour of the library's window frames (0xAARRGGBB).
inline constexpr DWORD kPropFrameColor = 0x3000003;

// Record passed when the library creates a dialog from a template: the library calls
// callback(windowManager, context) before the creation returns.
struct CreateRecord {
  void(__cdecl* callback)(void* windowManager, void* context);
  void* context;
};

// The library's dialog for the WebView2 login: a resource template of the module's resource
// module, holding the library's WebView2 control. The library keeps that control filling the
// dialog's client area.
inline constexpr UINT kWebViewDialogTemplate = 23033;
inline constexpr UINT kWebViewControlId = 23034;

// A control of a library dialog reports to its parent with this message: wParam is the control's
// id, lParam points to a ControlNotification, valid during the call. The parent answers by
// filling what the code asks for; the result is not read.
inline constexpr UINT kMsgControlNotify = 0x815E;

// Notification codes of the WebView2 control.
// The user-data folder of the browser is wanted: write it into `buffer` (at most `bufferUnits`
// characters, terminator included). Left empty, the browser picks its default folder.
inline constexpr UINT kNotifyUserDataFolder = 0x829E;
// The browser is ready: `control` is the control handle to send the messages below to.
inline constexpr UINT kNotifyControlInitialised = 0x8270;
// There is no browser: no WebView2Loader.dll was found (beside the library, else in the system
// folder), or the loader or the runtime failed. `value` holds the HRESULT of the failure. The
// control stays empty and sends no other notification; the caller may fall back at once.
inline constexpr UINT kNotifyNoBrowser = 0x8271;

// Capacity of the user-data folder buffer, in characters with the terminator.
inline constexpr UINT kUserDataFolderUnits = 261;

// The record of kMsgControlNotify.
struct ControlNotification {
  HWND hwndFrom;         // byte 0: the control's window
  UINT code;             // byte 8
  UINT reserved;         // byte 12: 0
  UINT_PTR bufferUnits;  // byte 16: capacity of `buffer` in characters, 0 without one
  wchar_t* buffer;       // byte 24: the text to fill, or NULL
  HWND control;          // byte 32: the control handle
  UINT controlId;        // byte 40
  UINT value;            // byte 44: per code; the HRESULT for kNotifyNoBrowser
};
static_assert(offsetof(ControlNotification, code) == 8);
static_assert(offsetof(ControlNotification, buffer) == 24);
static_assert(offsetof(ControlNotification, control) == 32);
static_assert(offsetof(ControlNotification, controlId) == 40);
static_assert(offsetof(ControlNotification, value) == 44);

// Messages to the WebView2 control, sent with vdkSendMessage on the control's thread. Before the
// control reported kNotifyControlInitialised they do nothing and give the results named.
// The browser's ICoreWebView2 as IUnknown, borrowed: valid while the control exists; query it
// (which adds a reference) to keep it. NULL before the browser is ready.
inline constexpr UINT kMsgGetWebView = 0x826D;
// wParam: the URL (LPCWSTR). Starts the navigation; result: its HRESULT (E_INVALIDARG for NULL,
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE) before the browser is ready).
inline constexpr UINT kMsgNavigate = 0x8279;
// lParam: a std::wstring* that is set to the page title (empty when there is none); result: the
// HRESULT of reading it. A std::wstring crosses the module border here, so both modules must be
// built with the same C++ runtime and standard library (ours: the same toolchain and version).
inline constexpr UINT kMsgGetTitle = 0x8284;

// A handler attached to a library window. Slot 0 receives every message; slot 1 the window
// manager when the handler is attached.
class IWndMsgHandler {
 public:
  virtual BOOL ProcessWindowMessage(UINT message, BOOL* handled, WPARAM wParam, LPARAM lParam,
                                    LRESULT* result, DWORD mapId) = 0;  // slot 0
  virtual void Attach(void* windowManager) = 0;                         // slot 1
};

// The record given to vdkSubclassMgr and vdkUnsubclassMgr.
struct HandlerRecord {
  IWndMsgHandler* handler;
  void* reserved;  // always 0
};

// The process-wide application object. Slots that the module does not call are kept as
// placeholders so that the slot numbers stay right.
class IVdkApp {
 public:
  virtual void Reserved0() = 0;  // slot 0
  virtual BOOL SetResourceModule(HMODULE module, const wchar_t* resourceXml,
                                 const wchar_t* languageXml) = 0;  // slot 1
  virtual void ReleaseResourceModule(HMODULE module) = 0;          // slot 2
  // Copies the current resource module and names out (capacities in units, terminator included).
  virtual BOOL GetResourceModule(HMODULE* module, wchar_t* resourceXml, int resourceUnits,
                                 wchar_t* languageXml, int languageUnits) = 0;  // slot 3
  virtual BOOL SetProperty(DWORD id, const void* value, DWORD size) = 0;        // slot 4
  virtual BOOL GetProperty(DWORD id, void* value, DWORD size) = 0;              // slot 5
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  virtual void Reserved9() = 0;
  virtual void Reserved10() = 0;
  virtual void Reserved11() = 0;
  virtual void Reserved12() = 0;
  virtual void Reserved13() = 0;
  virtual void Reserved14() = 0;
  virtual void Reserved15() = 0;
  virtual void Reserved16() = 0;
  virtual void Reserved17() = 0;
  virtual void Reserved18() = 0;
  virtual void Reserved19() = 0;
  virtual void Reserved20() = 0;
  virtual void Reserved21() = 0;
  virtual void Reserved22() = 0;
  virtual void Reserved23() = 0;
  virtual void Reserved24() = 0;
  virtual void Reserved25() = 0;
  virtual void Reserved26() = 0;
  virtual void Reserved27() = 0;
  // Creates a modeless dialog (as the template says: usually hidden) from dialog template
  // `templateId` of `module` (a data-file load will do), owned by `parent` (may be NULL), on the
  // calling thread, which must run a message loop for it. Before the dialog's WM_INITDIALOG is
  // routed, record->callback(windowManager, record->context) runs, so that the caller can
  // subclass the window manager and see WM_INITDIALOG. The dialog's messages go to the attached
  // handlers, newest first, and those that none handles to the library's default handling (which
  // destroys nothing: the caller destroys the dialog). NULL when `module` is NULL, the template is
  // missing or the dialog cannot be created; then the callback is not called.
  virtual HWND CreateDialogFromTemplate(HMODULE module, UINT templateId, HWND parent,
                                        const CreateRecord* record, LPARAM reserved) = 0;  // slot 28
};

}  // namespace kx::vdk

// The library itself is built with KX_VDK_LIBRARY and exports these through its .def file.
#ifdef KX_VDK_LIBRARY
#define KX_VDK_API
#else
#define KX_VDK_API __declspec(dllimport)
#endif

extern "C" {
// The same process-wide object on every call.
KX_VDK_API kx::vdk::IVdkApp* __cdecl vdkGetApp20201108(int reserved);
// Delivers a message to a control synchronously.
KX_VDK_API LRESULT __cdecl vdkSendMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// A window manager stays valid while its window exists or a handler is attached to it, so that a
// handler may detach itself after the window was destroyed. Calls with anything else as manager
// do nothing (and give NULL).
// The Win32 window of a library window; NULL once the window is destroyed.
KX_VDK_API HWND __cdecl vdkGetHWND(void* windowManager);
// From now on the window's messages go to the handler, which is told the manager at once. A
// handler already attached stays attached once.
KX_VDK_API void __cdecl vdkSubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record);
// The handler gets no further messages; it may be destroyed afterwards.
KX_VDK_API void __cdecl vdkUnsubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record);
KX_VDK_API void __cdecl rv_mem_cpy(void* destination, const void* source, size_t bytes);
}
