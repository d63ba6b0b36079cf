// CKXSSOMsgHook: keyboard navigation for a modeless dialog inside a host whose message loop does
// not call IsDialogMessage. A WH_GETMESSAGE hook on the installing thread offers each retrieved
// message first to a pre-translate callback (the browser control's accelerators), then to the
// dialog's own navigation (Tab, Enter, Escape), and turns a message that either consumed into
// WM_NULL.
//
// One hook exists per process at a time: a second InstallHook keeps the first dialog. The hook
// belongs to the thread that installed it; install and uninstall on that thread. The hook
// procedure is safe against re-entry from the callback or the dialog.
#pragma once

#include <windows.h>

class CKXSSOMsgHook {
 public:
  // TRUE when the message was consumed (and turned into WM_NULL by the callback).
  using PreTranslateFn = BOOL (*)(MSG* pMsg, void* pContext);

  CKXSSOMsgHook() = default;
  CKXSSOMsgHook(const CKXSSOMsgHook&) = delete;
  CKXSSOMsgHook& operator=(const CKXSSOMsgHook&) = delete;
  virtual ~CKXSSOMsgHook() { UninstallHook(); }

  // Installs the hook for hDlg when none exists: TRUE, also when the system refused the hook
  // (then nothing is installed). When one exists, it is kept unchanged, and the result says
  // whether it holds a hook.
  BOOL InstallHook(HWND hDlg, PreTranslateFn pfnPreTranslate, void* pContext);
  // Removes the hook; TRUE when there was none, else the removal's result.
  BOOL UninstallHook();
  // The dialog that the installed hook serves; NULL when there is none.
  static HWND HookedDialog();
};
