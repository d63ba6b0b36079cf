// CComWrapBase<I, CoClass, Events>: owner of one object of an out-of-process COM service, with its
// event subscriptions.
//
// What a caller may rely on:
// - There is no object until CreateInstance succeeds; the object is kept until Release or the
//   destructor, and replaced by ReCreateInstance.
// - After each successful creation OnCreated runs (while advise-on-create is set), so that the
//   derived class can subscribe its sinks. Subscriptions survive ReCreateInstance: every listed
//   sink is subscribed again on the new object.
// - GuardedCall makes one service call with at most two attempts: a failure HRESULT is traced,
//   the object re-created and the call tried once more. The caller receives the last call's
//   HRESULT, or E_FAIL when no call could be made. A call made while another one of the same
//   wrapper is still running on this thread (re-entered from a message pumped during the outgoing
//   call) is refused with RPC_E_CANTCALLOUT_ININPUTSYNCCALL.
// - No exception leaves an operation; the destructor cancels every subscription and releases the
//   object.
//
// Thread: a wrapper belongs to one thread with COM initialised, which makes every call on it. The
// busy flag guards against re-entry on that thread, not against other threads.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <wrl/client.h>

#include <vector>

#include "foundation/telemetry/com_call_report.h"
#include "foundation/telemetry/connection_advise.h"

// Class context of the service's creation: in-process server and handler, local and remote server.
inline constexpr DWORD kServiceClassContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

template <class I, class CoClass, class Events>
class CComWrapBase {
 public:
  CComWrapBase(const CComWrapBase&) = delete;
  CComWrapBase& operator=(const CComWrapBase&) = delete;

  virtual ~CComWrapBase() {
    UnadviseAll();
    Release();
  }

  // Creates the service object. On failure any pointer is released and "CreateInstance fail" is
  // traced with hr.
  HRESULT CreateInstance() noexcept {
    Release();
    HRESULT hr = ::CoCreateInstance(__uuidof(CoClass), nullptr, kServiceClassContext, __uuidof(I),
                                    reinterpret_cast<void**>(m_pObject.GetAddressOf()));
    if (FAILED(hr) || !m_pObject) {
      Release();
      if (SUCCEEDED(hr)) hr = E_NOINTERFACE;
      kx::telemetry::TraceCreateFailure(hr);
      return hr;
    }
    if (m_bAdviseOnCreate) OnCreated();
    return hr;
  }

  // Subscribes sink to the object's Events connection point. On success {cookie, sink} is listed
  // (a listed sink without a subscription takes the cookie); failure is traced "AtlAdvise fail"
  // with hr.
  HRESULT Advise(IUnknown* sink, DWORD* cookie) noexcept {
    if (cookie) *cookie = 0;
    DWORD newCookie = 0;
    const HRESULT hr = kx::telemetry::ConnectionAdvise(m_pObject.Get(), __uuidof(Events), sink, &newCookie);
    if (FAILED(hr)) {
      kx::telemetry::TraceAdviseFailure("AtlAdvise fail", hr);
      return hr;
    }
    try {
      // A sink listed already (its subscription cancelled by a failed re-creation) takes the new
      // cookie, so that no sink is listed, and later subscribed, twice.
      bool listed = false;
      for (SinkEntry& entry : m_vecSinks) {
        if (entry.sink.Get() == sink && entry.cookie == 0) {
          entry.cookie = newCookie;
          listed = true;
          break;
        }
      }
      if (!listed) m_vecSinks.push_back({newCookie, sink});
    } catch (...) {
      kx::telemetry::ConnectionUnadvise(m_pObject.Get(), __uuidof(Events), newCookie);
      return E_OUTOFMEMORY;
    }
    if (cookie) *cookie = newCookie;
    return hr;
  }

  // Cancels every subscription, releases the object and creates it again, then subscribes every
  // listed sink anew (a sink that fails keeps cookie 0, traced "AtlAdvise Fail"). A failed
  // creation returns its HRESULT and leaves no object.
  HRESULT ReCreateInstance() noexcept {
    for (SinkEntry& entry : m_vecSinks) {
      if (entry.cookie) kx::telemetry::ConnectionUnadvise(m_pObject.Get(), __uuidof(Events), entry.cookie);
      entry.cookie = 0;
    }
    Release();
    const HRESULT hr = ::CoCreateInstance(__uuidof(CoClass), nullptr, kServiceClassContext, __uuidof(I),
                                          reinterpret_cast<void**>(m_pObject.GetAddressOf()));
    if (FAILED(hr) || !m_pObject) {
      Release();
      return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    for (SinkEntry& entry : m_vecSinks) {
      DWORD newCookie = 0;
      const HRESULT adviseHr =
          kx::telemetry::ConnectionAdvise(m_pObject.Get(), __uuidof(Events), entry.sink.Get(), &newCookie);
      if (FAILED(adviseHr)) kx::telemetry::TraceAdviseFailure("AtlAdvise Fail", adviseHr);
      entry.cookie = SUCCEEDED(adviseHr) ? newCookie : 0;
    }
    return hr;
  }

  // Releases the object and clears the pointer. A fault inside a dead in-process object is
  // swallowed; while the process ends nothing is called.
  void Release() noexcept { kx::telemetry::ReleaseGuarded(m_pObject.Detach()); }

  // Cancels every subscription with a cookie and empties the list.
  void UnadviseAll() noexcept {
    for (const SinkEntry& entry : m_vecSinks) {
      if (entry.cookie) kx::telemetry::ConnectionUnadvise(m_pObject.Get(), __uuidof(Events), entry.cookie);
    }
    m_vecSinks.clear();
  }

  // The object, NULL when there is none. The wrapper keeps its reference.
  I* GetInterface() const noexcept { return m_pObject.Get(); }
  bool HasObject() const noexcept { return m_pObject != nullptr; }

 protected:
  CComWrapBase() = default;

  // Runs after each successful CreateInstance while advise-on-create is set.
  virtual void OnCreated() = 0;

  // One service call through the guard described above. `call` takes the object's pointer and
  // returns the call's HRESULT; `method` names it in the traces.
  template <class Call>
  HRESULT GuardedCall(const char* method, Call&& call) noexcept {
    if (m_nBusy) return RPC_E_CANTCALLOUT_ININPUTSYNCCALL;
    m_nBusy = 1;
    HRESULT result = E_FAIL;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
      try {
        if (!m_pObject) CreateInstance();
        if (!m_pObject) break;
        // Our own reference for the call: a message pumped meanwhile may release the wrapper's.
        const Microsoft::WRL::ComPtr<I> object = m_pObject;
        const HRESULT hr = call(object.Get());
        result = hr;
        if (SUCCEEDED(hr)) break;
        kx::telemetry::ReportComError(method, hr);
        kx::telemetry::TraceRecreateResult(ReCreateInstance());
      } catch (...) {
        kx::telemetry::TraceOtherException(method);
      }
    }
    m_nBusy = 0;
    return result;
  }

  bool m_bAdviseOnCreate = true;

 private:
  static constexpr int kMaxAttempts = 2;

  struct SinkEntry {
    DWORD cookie;  // 0: the subscription failed
    Microsoft::WRL::ComPtr<IUnknown> sink;
  };

  std::vector<SinkEntry> m_vecSinks;
  Microsoft::WRL::ComPtr<I> m_pObject;
  int m_nBusy = 0;
};
