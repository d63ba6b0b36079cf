// A handler of a library window, as the sign-in module's dialogs are: it records what reaches it,
// answers the WebView2 control's questions, and handles kMsgProbe when told to.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "companions/vdk/vdk_package.h"
#include "platform/vdk_library.h"

namespace kx::test {

inline constexpr UINT kMsgProbe = WM_APP + 0x1D;

class CProbeHandler : public vdk::IWndMsgHandler {
 public:
  explicit CProbeHandler(const CVdkPackage& vdk) : m_vdk(vdk) {}

  BOOL ProcessWindowMessage(UINT message, BOOL* handled, WPARAM wParam, LPARAM lParam, LRESULT* result,
                            DWORD mapId) override;
  void Attach(void* manager) override;

  // The folder written for kNotifyUserDataFolder (none when empty).
  std::wstring userDataFolder;
  // kMsgProbe is handled with this result when set.
  bool handlesProbe = false;
  LRESULT probeResult = 0;
  // Runs inside every control notification, after it was recorded.
  std::function<void(const vdk::ControlNotification&)> onNotification;

  void* manager = nullptr;
  HWND window = nullptr;  // vdkGetHWND when attached
  int attachCount = 0;
  std::vector<UINT> messages;
  std::vector<vdk::ControlNotification> notifications;

  size_t Count(UINT message) const;
  bool Notified(UINT code) const;

 private:
  const CVdkPackage& m_vdk;
};

// A dialog made by slot 28 whose creation callback attaches a probe.
struct CProbeCreation {
  CVdkPackage& vdk;
  CProbeHandler& probe;
  int callbackCount = 0;
  HWND windowAtCallback = nullptr;

  static void __cdecl Callback(void* manager, void* context);
  vdk::CreateRecord Record() { return {&CProbeCreation::Callback, this}; }
  HWND Create(HMODULE module, UINT templateId = vdk::kWebViewDialogTemplate, HWND parent = nullptr);
};

}  // namespace kx::test
