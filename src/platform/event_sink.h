// CEventSink: receives the events of one dispatch event interface (such as the browser control's
// DWebBrowserEvents2) and hands each call to the C++ handler set for its DISPID.
//
// What a caller may rely on:
// - The sink is a reference-counted COM object of its own; the source holds it while advised.
// - Advise connects it to a source through the source's IConnectionPointContainer; one source at
//   a time (advising again first ends the previous connection). Unadvise ends the connection.
// - An event with no handler, and a handler that throws, yield S_OK to the source: an exception
//   never reaches it.
// - Handlers may call anything on the sink, Unadvise and Close included, while they run.
// - Close ends the connection and drops all handlers: call it before whatever the handlers use
//   goes away, as the sink may outlive its owner while the source still holds it.
//
// Thread: the source's thread (a single-threaded apartment); not safe for concurrent use.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <map>

#include "platform/event_sink_args.h"

namespace kx::platform {

class CEventSink final : public IDispatch {
 public:
  using Handler = std::function<void(const CEventArgs&)>;

  // A new sink for the event interface `events`; NULL without memory.
  static Microsoft::WRL::ComPtr<CEventSink> Create(REFIID events) noexcept;

  // Replaces the handler of `id`; an empty handler removes it.
  void SetHandler(DISPID id, Handler handler);
  void ClearHandlers() noexcept;

  // E_POINTER for NULL; the source's error when it has no connection point for the interface or
  // refuses the connection.
  HRESULT Advise(IUnknown* source) noexcept;
  // S_FALSE when not connected.
  HRESULT Unadvise() noexcept;
  bool IsAdvised() const noexcept { return m_connection != nullptr; }
  void Close() noexcept;

  // IUnknown: answers IUnknown, IDispatch and the event interface.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch: only Invoke does work; the sink carries no type information.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** typeInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) override;

 private:
  explicit CEventSink(REFIID events) noexcept : m_events(events) {}
  ~CEventSink();

  std::atomic<ULONG> m_refs{1};
  IID m_events;
  std::map<DISPID, Handler> m_handlers;
  Microsoft::WRL::ComPtr<IConnectionPoint> m_connection;
  DWORD m_cookie = 0;
};

}  // namespace kx::platform
