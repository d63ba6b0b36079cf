// Reference counting and QueryInterface for the stand-ins' COM objects: a class lists the
// interfaces it answers, and the first one also stands for IUnknown. The count is atomic, so
// references may be taken and dropped on any thread; the object is deleted with its last one.
#pragma once

#include <windows.h>

#include <unknwn.h>
#include <wrl/client.h>

#include <atomic>
#include <utility>

namespace kx::com {

// The interface id that a listed base stands for: its own, or that of the interface it names
// as `Interface` (for bases that implement an interface's methods).
template <class T>
const IID& InterfaceId() {
  if constexpr (requires { typename T::Interface; })
    return __uuidof(typename T::Interface);
  else
    return __uuidof(T);
}

template <class Derived, class First, class... Rest>
class CComObject : public First, public Rest... {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid == __uuidof(IUnknown)) {
      *object = static_cast<First*>(this);
    } else if (static_cast<Derived*>(this)->Refuses(iid)) {
      return E_NOINTERFACE;
    } else if (!(TryInterface<First>(iid, object) || ... || TryInterface<Rest>(iid, object))) {
      *object = static_cast<Derived*>(this)->QueryMore(iid);
      if (!*object) return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  CComObject() = default;
  virtual ~CComObject() = default;
  // Further identities a class answers (interfaces it reaches through another base); none here.
  void* QueryMore(REFIID) { return nullptr; }
  // Listed interfaces that this object does not answer after all; none here.
  bool Refuses(REFIID) { return false; }

 private:
  template <class Interface>
  bool TryInterface(REFIID iid, void** object) {
    if (iid != InterfaceId<Interface>()) return false;
    *object = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<ULONG> m_references{1};
};

// A new object, owning its first reference.
template <class T, class... Arguments>
Microsoft::WRL::ComPtr<T> MakeObject(Arguments&&... arguments) {
  Microsoft::WRL::ComPtr<T> object;
  // MinGW's ComPtr::Attach takes a reference of its own, so the slot is filled directly.
  *object.GetAddressOf() = new T(std::forward<Arguments>(arguments)...);
  return object;
}

}  // namespace kx::com
