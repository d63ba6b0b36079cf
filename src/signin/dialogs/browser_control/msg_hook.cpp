#include "signin/dialogs/browser_control/msg_hook.h"

#include <memory>
#include <utility>

#include "foundation/trace/trace.h"
#include "platform/module.h"
#include "platform/ui_resources.h"

namespace {

struct HookRecord {
  kx::platform::CHookHandle hHook;
  HWND hDlg = nullptr;
  CKXSSOMsgHook::PreTranslateFn pfnPreTranslate = nullptr;
  void* pContext = nullptr;
};

std::unique_ptr<HookRecord>& Record() {
  static std::unique_ptr<HookRecord> record;
  return record;
}

// Characters, plain clicks and input-method traffic go straight on: dialog navigation would
// eat them, and the input method needs them in order.
bool PassesUntouched(UINT message) {
  switch (message) {
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_IME_CONTROL:
    case WM_IME_COMPOSITIONFULL:
    case WM_IME_SELECT:
    case WM_IME_CHAR:
    case WM_IME_REQUEST:
    case WM_IME_KEYDOWN:
    case WM_IME_KEYUP:
      return true;
    default:
      return false;
  }
}

HWND TopLevelOf(HWND hWnd) {
  while (hWnd != nullptr && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) != 0) hWnd = ::GetParent(hWnd);
  return hWnd;
}

void ToNullMessage(MSG* pMsg) {
  pMsg->message = WM_NULL;
  pMsg->wParam = 0;
  pMsg->lParam = 0;
}

LRESULT CALLBACK GetMessageHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  HookRecord* record = Record().get();
  if (record == nullptr) return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  MSG* pMsg = reinterpret_cast<MSG*>(lParam);
  if (nCode < 0 || (wParam & PM_REMOVE) == 0 || pMsg == nullptr || PassesUntouched(pMsg->message)) {
    return ::CallNextHookEx(record->hHook.Get(), nCode, wParam, lParam);
  }
  const LRESULT result = ::CallNextHookEx(record->hHook.Get(), nCode, wParam, lParam);
  if (pMsg->message == WM_NCLBUTTONDOWN) {
    if (HWND top = TopLevelOf(pMsg->hwnd)) ::SetActiveWindow(top);
  }
  // Each step below may run code that removes the hook: the record is looked up again after it.
  record = Record().get();
  if (record == nullptr) return result;
  if (record->pfnPreTranslate != nullptr && record->pfnPreTranslate(pMsg, record->pContext)) return result;
  record = Record().get();
  if (record == nullptr) return result;
  // While the dialog handles the message the record names none, so a nested call does nothing.
  const HWND hDlg = std::exchange(record->hDlg, nullptr);
  if (hDlg != nullptr && ::IsWindow(hDlg) && ::IsDialogMessageW(hDlg, pMsg)) ToNullMessage(pMsg);
  record = Record().get();
  if (record != nullptr && record->hDlg == nullptr && ::IsWindow(hDlg)) record->hDlg = hDlg;
  return result;
}

}  // namespace

BOOL CKXSSOMsgHook::InstallHook(HWND hDlg, PreTranslateFn pfnPreTranslate, void* pContext) {
  auto& record = Record();
  if (record) return record->hHook.IsValid();
  record = std::make_unique<HookRecord>(HookRecord{{}, hDlg, pfnPreTranslate, pContext});
  record->hHook.Reset(::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHookProc,
                                          kx::platform::ModuleOfThisCode(), ::GetCurrentThreadId()));
  if (!record->hHook) {
    KX_TRACE_ERROR("CKXSSOMsgHook::InstallHook: SetWindowsHookExW failed",
                   KX_NAMED("dwLastError", ::GetLastError()));
    record.reset();
  }
  return TRUE;
}

BOOL CKXSSOMsgHook::UninstallHook() {
  auto& record = Record();
  if (!record) return TRUE;
  const BOOL removed = kx::platform::UnhookNow(record->hHook);
  if (!removed) KX_TRACE_INFO("Uninstall hook failed");
  record.reset();
  return removed;
}

HWND CKXSSOMsgHook::HookedDialog() {
  const auto& record = Record();
  return record ? record->hDlg : nullptr;
}
