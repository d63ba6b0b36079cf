#include "library_dialog.h"

#include "platform/module.h"
#include "webview_control.h"
#include "window_manager.h"

namespace kx::vdk {
namespace {

// What the creation hands to the dialog procedure with WM_INITDIALOG.
struct CreationContext {
  CWindowManager* manager;
  const CreateRecord* record;
  bool attached;
};

CWindowManager* ManagerOf(HWND dialog) {
  return reinterpret_cast<CWindowManager*>(::GetWindowLongPtrW(dialog, DWLP_USER));
}

// A dialog procedure returns these messages' results itself; every other result goes through
// DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

INT_PTR HandledResult(HWND dialog, UINT message, LRESULT result) {
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
  return TRUE;
}

// The WebView2 control, when the dialog has one, fills the client area.
void LayOutWebViewControl(HWND dialog) {
  HWND control = ::GetDlgItem(dialog, static_cast<int>(kWebViewControlId));
  if (!control) return;
  RECT client{};
  ::GetClientRect(dialog, &client);
  ::SetWindowPos(control, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Ties the new window to its manager and lets the creator attach its handlers.
void AttachManager(HWND dialog, CreationContext& context) {
  ::SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(context.manager));
  context.manager->SetWindow(dialog);
  context.attached = true;
  if (context.record && context.record->callback) {
    context.record->callback(context.manager, context.record->context);
  }
}

INT_PTR RouteMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) AttachManager(dialog, *reinterpret_cast<CreationContext*>(lParam));
  CWindowManager* manager = ManagerOf(dialog);
  if (!manager) return FALSE;  // the messages before WM_INITDIALOG: no handler can be attached yet
  CManagerHold hold(*manager);

  LRESULT result = 0;
  bool handled = manager->Dispatch(message, wParam, lParam, &result);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(dialog, DWLP_USER, 0);
    manager->OnWindowDestroyed();
  }
  if (message == WM_INITDIALOG) LayOutWebViewControl(dialog);
  if (handled) return HandledResult(dialog, message, result);

  if (message == WM_SIZE) LayOutWebViewControl(dialog);
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

INT_PTR CALLBACK LibraryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return RouteMessage(dialog, message, wParam, lParam);
  } catch (...) {
    return FALSE;  // no exception leaves a window procedure
  }
}

const DLGTEMPLATE* FindDialogTemplate(HMODULE module, UINT templateId) {
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(templateId), RT_DIALOG);
  if (!found) return nullptr;
  HGLOBAL loaded = ::LoadResource(module, found);
  return loaded ? static_cast<const DLGTEMPLATE*>(::LockResource(loaded)) : nullptr;
}

}  // namespace

HWND CreateLibraryDialog(HMODULE module, UINT templateId, HWND parent, const CreateRecord* record) {
  // A NULL module would search the host's program file for a template of that number.
  if (!module) return nullptr;
  const DLGTEMPLATE* dialogTemplate = FindDialogTemplate(module, templateId);
  if (!dialogTemplate) return nullptr;
  if (!RegisterWebViewControlClass()) return nullptr;

  // The dialog is this library's window: its controls' classes are looked up in this library.
  CreationContext context{CWindowManager::Create(), record, false};
  HWND dialog = ::CreateDialogIndirectParamW(platform::ModuleOfThisCode(), dialogTemplate, parent,
                                             LibraryDialogProc, reinterpret_cast<LPARAM>(&context));
  // Until WM_INITDIALOG the manager belongs to no window; after it, the window's end frees it.
  if (!context.attached) context.manager->Discard();
  return dialog;
}

}  // namespace kx::vdk
