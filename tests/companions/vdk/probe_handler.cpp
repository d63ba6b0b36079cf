#include "companions/vdk/probe_handler.h"

#include <algorithm>
#include <cwchar>

namespace kx::test {

BOOL CProbeHandler::ProcessWindowMessage(UINT message, BOOL* handled, WPARAM, LPARAM lParam, LRESULT* result,
                                         DWORD) {
  messages.push_back(message);
  if (message == kMsgProbe && handlesProbe) {
    *result = probeResult;
    *handled = TRUE;
  }
  if (message == vdk::kMsgControlNotify) {
    auto* record = reinterpret_cast<vdk::ControlNotification*>(lParam);
    notifications.push_back(*record);
    if (record->code == vdk::kNotifyUserDataFolder && record->buffer && !userDataFolder.empty()) {
      std::wcsncpy(record->buffer, userDataFolder.c_str(), record->bufferUnits - 1);
    }
    *handled = TRUE;
    if (onNotification) onNotification(*record);
  }
  return *handled;
}

void CProbeHandler::Attach(void* windowManager) {
  manager = windowManager;
  window = m_vdk.GetHWND(windowManager);
  ++attachCount;
}

size_t CProbeHandler::Count(UINT message) const {
  return std::count(messages.begin(), messages.end(), message);
}

bool CProbeHandler::Notified(UINT code) const {
  return std::any_of(notifications.begin(), notifications.end(),
                     [code](const vdk::ControlNotification& record) { return record.code == code; });
}

void __cdecl CProbeCreation::Callback(void* manager, void* context) {
  auto* self = static_cast<CProbeCreation*>(context);
  ++self->callbackCount;
  self->windowAtCallback = self->vdk.GetHWND(manager);
  self->vdk.Subclass(manager, &self->probe);
}

HWND CProbeCreation::Create(HMODULE module, UINT templateId, HWND parent) {
  vdk::CreateRecord record = Record();
  return vdk.App()->CreateDialogFromTemplate(module, templateId, parent, &record, 0);
}

}  // namespace kx::test
