// How the text of a control-host window names the control to create: a class id in braces
// ("{8856F961-340A-11D0-A96B-00C04FD705A2}") or a ProgID ("Shell.Explorer.2").
#pragma once

#include <windows.h>

namespace kx::platform {

// True when `text` names a control at all: not NULL, not a resource ordinal, not empty.
bool NamesControl(const wchar_t* text) noexcept;

// The class id that `text` names. CO_E_CLASSSTRING for a malformed class id, the ProgID lookup's
// error for an unknown ProgID, E_INVALIDARG when the text names nothing.
HRESULT ControlClassFromName(const wchar_t* text, CLSID* clsid) noexcept;

}  // namespace kx::platform
