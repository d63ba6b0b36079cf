// A small event source for the sink tests: one connection point for one dispatch interface.
// Like many sources it holds no extra reference on a sink while it calls it.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include <vector>

namespace kx::test {

class CTestEventSource final : public IConnectionPointContainer, public IConnectionPoint {
 public:
  explicit CTestEventSource(REFIID events) : m_events(events) {}

  // Calls Invoke of every advised sink with `args` in declaration order (the caller owns them);
  // the result of the last call, S_FALSE when no sink is advised.
  HRESULT Fire(DISPID id, std::vector<VARIANT> args);
  size_t SinkCount() const { return m_sinks.size(); }
  IUnknown* Unknown() { return static_cast<IConnectionPointContainer*>(this); }
  ULONG RefCount() {
    AddRef();
    return Release();
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
  STDMETHODIMP_(ULONG) Release() override;

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

  // IConnectionPoint
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** container) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  ~CTestEventSource();
  struct Connection {
    DWORD cookie;
    IDispatch* sink;  // owned reference
  };

  ULONG m_refs = 1;
  IID m_events;
  std::vector<Connection> m_sinks;
  DWORD m_nextCookie = 1;
};

}  // namespace kx::test
