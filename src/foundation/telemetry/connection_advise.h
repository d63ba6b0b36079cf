// Subscribing a sink to an object's connection point, and ending the subscription.
#pragma once

#include <windows.h>

#include <unknwn.h>

namespace kx::telemetry {

// Finds the connection point of `events` through the source's IConnectionPointContainer and
// subscribes sink. E_POINTER for a NULL source, sink or cookie; otherwise the source's error.
HRESULT ConnectionAdvise(IUnknown* source, REFIID events, IUnknown* sink, DWORD* cookie) noexcept;
// Ends the subscription of `cookie`. E_POINTER for a NULL source; nothing (S_FALSE) while the
// process ends.
HRESULT ConnectionUnadvise(IUnknown* source, REFIID events, DWORD cookie) noexcept;

// Releases one reference; a fault inside a dead in-process object is swallowed, and nothing is
// called while the process ends (the object's code may be gone). NULL is ignored.
void ReleaseGuarded(IUnknown* object) noexcept;

}  // namespace kx::telemetry
