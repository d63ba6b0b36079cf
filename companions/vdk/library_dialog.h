// The library's dialogs: a modeless dialog made from a template of a resource module, whose
// messages go through its window manager's handlers before the library's default handling.
// Runs on the thread that creates the dialog, which owns it.
#pragma once

#include "platform/vdk_library.h"

namespace kx::vdk {

// Slot 28 of the application object: see IVdkApp::CreateDialogFromTemplate.
HWND CreateLibraryDialog(HMODULE module, UINT templateId, HWND parent, const CreateRecord* record);

}  // namespace kx::vdk
