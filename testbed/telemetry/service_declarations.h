// The service's interfaces as the server implements them, in the slot order of kxservice.idl.
#pragma once

#include <windows.h>

#include <oaidl.h>

struct ITelemetry : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE GetID(long* eventId, BSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddMetricStringValue(long eventId, BSTR name, BSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddMetricLongValue(long eventId, BSTR name, long value) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendMetrics(long eventId, long kind) = 0;
};

__CRT_UUID_DECL(ITelemetry, 0xec27dca4, 0xb238, 0x49e1, 0x86, 0x07, 0xa9, 0xcf, 0x43, 0xd1, 0x30, 0x5c)

namespace kx::telemetry_server {

inline constexpr CLSID kClsidTelemetry = {
    0xfa6616fb, 0x72de, 0x48fe, {0xa6, 0xa2, 0xc8, 0xb3, 0xe1, 0xf9, 0x22, 0xd6}};
inline constexpr IID kDiidTelemetryEvents = {
    0x93279f39, 0xf6e4, 0x4f1c, {0x95, 0x74, 0x3b, 0x54, 0x64, 0xd2, 0x8a, 0x81}};
inline constexpr GUID kLibidKxService = {
    0xc89b651e, 0xcb2a, 0x4998, {0x88, 0x12, 0x43, 0x8a, 0x17, 0x3d, 0x3b, 0x40}};
// The event that the "testbed.fire" hook raises on every subscribed sink.
inline constexpr DISPID kDispidOnConfigurationChanged = 1;

}  // namespace kx::telemetry_server
