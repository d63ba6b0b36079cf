// The window library VDKDll64.dll: its exports and its application object, as the module calls
// them. The library is ours too (companions/vdk); the layout here is the binary contract between
// the two and must not change: the object is reached by virtual slot.
#pragma once

#include <windows.h>

namespace kx::vdk {

// Property of the application object: the colour of the library's window frames (0xAARRGGBB).
inline constexpr DWORD kPropFrameColor = 0x3000003;

// Record passed when the library creates a dialog from a template: the library calls
// callback(windowManager, context) before the creation returns.
struct CreateRecord {
  void(__cdecl* callback)(void* windowManager, void* context);
  void* context;
};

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
  // Creates a modeless dialog from a template of `module`; NULL when it cannot.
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
// The Win32 window of a library window; NULL for NULL.
KX_VDK_API HWND __cdecl vdkGetHWND(void* windowManager);
// From now on the window's messages go to the handler, which is told the manager at once.
KX_VDK_API void __cdecl vdkSubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record);
KX_VDK_API void __cdecl vdkUnsubclassMgr(void* windowManager, const kx::vdk::HandlerRecord* record);
KX_VDK_API void __cdecl rv_mem_cpy(void* destination, const void* source, size_t bytes);
}
