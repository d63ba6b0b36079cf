#include "foundation/telemetry/connection_advise.h"

#include <ocidl.h>
#include <wrl/client.h>

#include "platform/module.h"

namespace kx::telemetry {
namespace {

HRESULT FindConnectionPoint(IUnknown* source, REFIID events, IConnectionPoint** point) noexcept {
  Microsoft::WRL::ComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_PPV_ARGS(&container));
  if (FAILED(hr)) return hr;
  hr = container->FindConnectionPoint(events, point);
  if (SUCCEEDED(hr) && !*point) hr = E_POINTER;
  return hr;
}

// No C++ objects with destructors here: structured exception handling needs a frame of its own.
// Not noexcept: a structured exception that reaches a noexcept frame ends the process in
// terminate before this frame's handler runs.
__declspec(noinline) void ReleaseCatchingFaults(IUnknown* object) {
  __try {
    object->Release();
  } __except (EXCEPTION_EXECUTE_HANDLER) {
  }
}

}  // namespace

HRESULT ConnectionAdvise(IUnknown* source, REFIID events, IUnknown* sink, DWORD* cookie) noexcept {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!source || !sink) return E_POINTER;
  Microsoft::WRL::ComPtr<IConnectionPoint> point;
  const HRESULT hr = FindConnectionPoint(source, events, point.GetAddressOf());
  if (FAILED(hr)) return hr;
  return point->Advise(sink, cookie);
}

HRESULT ConnectionUnadvise(IUnknown* source, REFIID events, DWORD cookie) noexcept {
  if (!source) return E_POINTER;
  // The service's proxy may be gone with the process's other threads.
  if (kx::platform::IsProcessEnding()) return S_FALSE;
  Microsoft::WRL::ComPtr<IConnectionPoint> point;
  const HRESULT hr = FindConnectionPoint(source, events, point.GetAddressOf());
  if (FAILED(hr)) return hr;
  return point->Unadvise(cookie);
}

void ReleaseGuarded(IUnknown* object) noexcept {
  if (!object || kx::platform::IsProcessEnding()) return;
  ReleaseCatchingFaults(object);
}

}  // namespace kx::telemetry
