// The window side of the host: the procedure of the control-host classes and the messages that
// drive the hosted control.
#include "platform/ax_control_name.h"
#include "platform/ax_frame.h"
#include "platform/ax_host.h"
#include "platform/control_host_classes.h"

namespace kx::platform {
namespace {

constexpr LRESULT kCreateFailed = -1;

// What a message yields when handling it failed with an exception: creation fails, others are
// ignored.
LRESULT FailedResult(UINT message) noexcept {
  if (message == WM_NCCREATE) return FALSE;
  if (message == WM_CREATE) return kCreateFailed;
  return 0;
}

}  // namespace

LRESULT CALLBACK CAxHost::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_NCCREATE) {
      CAxHost* created = Create(window);
      if (!created) return FALSE;
      ::SetWindowLongPtrW(window, kWindowHostSlot, reinterpret_cast<LONG_PTR>(created));
    }
    auto* host = reinterpret_cast<CAxHost*>(::GetWindowLongPtrW(window, kWindowHostSlot));
    if (!host) return ::DefWindowProcW(window, message, wParam, lParam);

    if (message == WM_NCDESTROY) {
      host->DestroyControl();
      host->DetachWindow();
      host->Release();  // the window's reference
      return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // The window may be destroyed inside a handler, which drops the window's reference.
    Microsoft::WRL::ComPtr<CAxHost> keep(host);
    LRESULT result = 0;
    if (host->OnMessage(message, wParam, lParam, result)) return result;
    return ::DefWindowProcW(window, message, wParam, lParam);
  } catch (...) {
    ::OutputDebugStringW(L"CAxHost: an exception left a message handler; the message was dropped\n");
    return FailedResult(message);
  }
}

bool CAxHost::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_CREATE:
      result = OnCreate(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
      return true;
    case WM_SIZE:
      OnSize();
      return true;
    case WM_SETFOCUS:
      OnSetFocus();
      return true;
    case WM_DESTROY:
      OnDestroy();
      return false;
    default:
      break;
  }
  if (message != 0 && message == ControlHostGetHostMessage()) {
    result = reinterpret_cast<LRESULT>(Identity());
    return true;
  }
  if (message != 0 && message == ControlHostGetControlMessage()) {
    result = reinterpret_cast<LRESULT>(m_control.Get());
    return true;
  }
  return false;
}

LRESULT CAxHost::OnCreate(const CREATESTRUCTW& create) {
  if (!NamesControl(create.lpszName)) return 0;
  return SUCCEEDED(CreateControl(create.lpszName)) ? 0 : kCreateFailed;
}

void CAxHost::OnSize() { ApplyPosition(); }

void CAxHost::OnSetFocus() {
  Microsoft::WRL::ComPtr<IOleObject> oleObject = m_oleObject;
  if (!oleObject || !m_inPlaceActive) return;
  if (!m_uiActive) {
    RECT client = ClientRect();
    oleObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, this, 0, m_hWnd, &client);
  }
  // A control that took the focus on activation has it already; otherwise its window gets it.
  if (!m_hWnd || ::GetFocus() != m_hWnd) return;
  Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace = m_inPlaceObject;
  HWND controlWindow = nullptr;
  if (inPlace && SUCCEEDED(inPlace->GetWindow(&controlWindow)) && controlWindow) ::SetFocus(controlWindow);
}

void CAxHost::OnDestroy() {
  DestroyControl();
  m_externalUIHandler.Reset();
}

void CAxHost::DetachWindow() noexcept {
  if (m_hWnd) ::SetWindowLongPtrW(m_hWnd, kWindowHostSlot, 0);
  m_hWnd = nullptr;
  m_externalUIHandler.Reset();
  if (m_frame) m_frame->Detach();
}

}  // namespace kx::platform
