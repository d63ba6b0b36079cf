// The in-process COM server: its class factory for the browser control's class id and its
// registration in the prefix's registry (as regsvr32 runs it).
#include <windows.h>

#include <exdisp.h>

#include <atomic>
#include <string>

#include "browser_control.h"
#include "object_count.h"
#include "platform/unique_resource.h"

namespace kx::control {
namespace {

std::atomic<long> g_objects{0};

constexpr wchar_t kThreadingModel[] = L"Apartment";

class CClassFactory final : public com::CComObject<CClassFactory, IClassFactory> {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      return com::MakeObject<CBrowserControl>()->QueryInterface(iid, object);
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }
  HRESULT STDMETHODCALLTYPE LockServer(WINBOOL lock) override {
    lock ? ObjectCreated() : ObjectDestroyed();
    return S_OK;
  }
};

std::wstring ClassKey() {
  wchar_t clsid[64];
  ::StringFromGUID2(CLSID_WebBrowser, clsid, ARRAYSIZE(clsid));
  return std::wstring(L"CLSID\\") + clsid + L"\\InprocServer32";
}

std::wstring ThisModulePath() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ClassKey), &module);
  wchar_t path[MAX_PATH];
  DWORD length = ::GetModuleFileNameW(module, path, ARRAYSIZE(path));
  return std::wstring(path, length);
}

LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& value) {
  return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

void ObjectCreated() { ++g_objects; }
void ObjectDestroyed() { --g_objects; }
bool AnyObjectAlive() { return g_objects > 0; }

}  // namespace kx::control

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != CLSID_WebBrowser) return CLASS_E_CLASSNOTAVAILABLE;
  try {
    return kx::com::MakeObject<kx::control::CClassFactory>()->QueryInterface(iid, object);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return kx::control::AnyObjectAlive() ? S_FALSE : S_OK; }

// Points the browser control's class at this DLL, in place of the system's.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  kx::platform::CRegKeyHandle key;
  LSTATUS status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, kx::control::ClassKey().c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, key.Put(), nullptr);
  if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  status = kx::control::SetText(key.Get(), nullptr, kx::control::ThisModulePath());
  if (status == ERROR_SUCCESS)
    status = kx::control::SetText(key.Get(), L"ThreadingModel", kx::control::kThreadingModel);
  return HRESULT_FROM_WIN32(status);
}

// Removes the registration only when it names this DLL.
extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  wchar_t path[MAX_PATH] = {};
  LONG size = sizeof(path);
  if (::RegQueryValueW(HKEY_CLASSES_ROOT, kx::control::ClassKey().c_str(), path, &size) != ERROR_SUCCESS)
    return S_OK;
  if (::lstrcmpiW(path, kx::control::ThisModulePath().c_str()) != 0) return S_OK;
  LSTATUS status = ::RegDeleteKeyW(HKEY_CLASSES_ROOT, kx::control::ClassKey().c_str());
  return HRESULT_FROM_WIN32(status);
}
