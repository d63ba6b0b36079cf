// The suite's telemetry service as its clients see it: an out-of-process COM server described by
// the type library KXSERVICELib. Only what the module calls is declared; the service keeps its
// inner working to itself.
//
// ITelemetry is a dual interface: the three IUnknown and four IDispatch slots come first, then the
// four operations below in this order. Clients call them through the vtable, so the order and the
// argument types are the binary contract.
#pragma once

#include <windows.h>

#include <oaidl.h>

// {EC27DCA4-B238-49E1-8607-A9CF43D1305C}
struct ITelemetry : public IDispatch {
  // A new event id in *eventId; a usable id is never -1. The text is not used (NULL at every
  // call site of the module).
  virtual HRESULT STDMETHODCALLTYPE GetID(long* eventId, BSTR text) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddMetricStringValue(long eventId, BSTR name, BSTR value) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddMetricLongValue(long eventId, BSTR name, long value) = 0;
  // Sends the event's metrics as one event of the given kind (see TelemetryEventKind).
  virtual HRESULT STDMETHODCALLTYPE SendMetrics(long eventId, long kind) = 0;
};

// {93279F39-F6E4-4F1C-9574-3B5464D28A81}: the service's event interface, a dispinterface. The
// module subscribes to it and handles none of its events.
struct _ITelemetryEvents : public IDispatch {};

// {FA6616FB-72DE-48FE-A6A2-C8B3E1F922D6}: the service's class.
class Telemetry;

__CRT_UUID_DECL(ITelemetry, 0xec27dca4, 0xb238, 0x49e1, 0x86, 0x07, 0xa9, 0xcf, 0x43, 0xd1, 0x30, 0x5c)
__CRT_UUID_DECL(_ITelemetryEvents, 0x93279f39, 0xf6e4, 0x4f1c, 0x95, 0x74, 0x3b, 0x54, 0x64, 0xd2, 0x8a, 0x81)
__CRT_UUID_DECL(Telemetry, 0xfa6616fb, 0x72de, 0x48fe, 0xa6, 0xa2, 0xc8, 0xb3, 0xe1, 0xf9, 0x22, 0xd6)

// {C89B651E-CB2A-4998-8812-438A173D3B40}: the service's type library.
inline constexpr GUID LIBID_KXSERVICELib = {
    0xc89b651e, 0xcb2a, 0x4998, {0x88, 0x12, 0x43, 0x8a, 0x17, 0x3d, 0x3b, 0x40}};

// The kinds of SendMetrics.
enum TelemetryEventKind : long {
  kTelemetryKindAction = 1,
  kTelemetryKindErrorOrSchedule = 2,
  kTelemetryKindActionWithProperties = 4,
};

// The event id that stands for "none".
inline constexpr long kNoTelemetryEventId = -1;
