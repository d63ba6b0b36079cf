#include "registration.h"

#include <string>

#include "platform/unique_resource.h"
#include "server_lifetime.h"
#include "service_declarations.h"
#include "type_info.h"

namespace kx::telemetry_server {
namespace {

constexpr wchar_t kUserClasses[] = L"Software\\Classes";
constexpr wchar_t kMachineClasses[] = L"Software\\Classes";
// The system's marshallers: of dual and automation interfaces (through the type library), and of
// dispatch-only interfaces.
constexpr wchar_t kTypeLibMarshaller[] = L"{00020424-0000-0000-C000-000000000046}";
constexpr wchar_t kDispatchMarshaller[] = L"{00020420-0000-0000-C000-000000000046}";
constexpr wchar_t kLibraryVersion[] = L"1.0";
constexpr DWORD kStopWaitMs = 30000;

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40] = {};
  ::StringFromGUID2(guid, text, ARRAYSIZE(text));
  return text;
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(kClsidTelemetry); }
std::wstring LibraryKey() { return L"TypeLib\\" + GuidText(kLibidKxService); }
std::wstring InterfaceKey(const IID& iid) { return L"Interface\\" + GuidText(iid); }
std::wstring QuotedServerPath() { return std::wstring(L"\"") + ServerPath() + L"\""; }

std::wstring ServerFolder() {
  std::wstring folder = ServerPath();
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder;
}

// One key under root\classes with its default value and further named values.
LSTATUS SetKey(HKEY root, const wchar_t* classes, const std::wstring& key, const wchar_t* name,
               const std::wstring& value) {
  kx::platform::CRegKeyHandle handle;
  const std::wstring path = std::wstring(classes) + L"\\" + key;
  const LSTATUS status =
      ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, handle.Put(), nullptr);
  if (status != ERROR_SUCCESS) return status;
  return ::RegSetValueExW(handle.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LSTATUS WriteKeys(HKEY root, const wchar_t* classes) {
  const std::wstring library = GuidText(kLibidKxService);
  const struct {
    std::wstring key;
    const wchar_t* name;
    std::wstring value;
  } values[] = {
      {ClassKey(), nullptr, L"Telemetry Class"},
      {ClassKey() + L"\\LocalServer32", nullptr, QuotedServerPath()},
      {ClassKey() + L"\\TypeLib", nullptr, library},
      {ClassKey() + L"\\Version", nullptr, kLibraryVersion},
      {InterfaceKey(__uuidof(ITelemetry)), nullptr, L"ITelemetry"},
      {InterfaceKey(__uuidof(ITelemetry)) + L"\\ProxyStubClsid32", nullptr, kTypeLibMarshaller},
      {InterfaceKey(__uuidof(ITelemetry)) + L"\\TypeLib", nullptr, library},
      {InterfaceKey(__uuidof(ITelemetry)) + L"\\TypeLib", L"Version", kLibraryVersion},
      {InterfaceKey(kDiidTelemetryEvents), nullptr, L"_ITelemetryEvents"},
      {InterfaceKey(kDiidTelemetryEvents) + L"\\ProxyStubClsid32", nullptr, kDispatchMarshaller},
      {InterfaceKey(kDiidTelemetryEvents) + L"\\TypeLib", nullptr, library},
      {InterfaceKey(kDiidTelemetryEvents) + L"\\TypeLib", L"Version", kLibraryVersion},
      {LibraryKey() + L"\\" + kLibraryVersion, nullptr, L"KXSERVICELib"},
      {LibraryKey() + L"\\" + kLibraryVersion + L"\\0\\win64", nullptr, ServerPath()},
      {LibraryKey() + L"\\" + kLibraryVersion + L"\\FLAGS", nullptr, L"0"},
      {LibraryKey() + L"\\" + kLibraryVersion + L"\\HELPDIR", nullptr, ServerFolder()},
  };
  for (const auto& entry : values) {
    const LSTATUS status = SetKey(root, classes, entry.key, entry.name, entry.value);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

std::wstring ReadDefault(HKEY root, const std::wstring& path) {
  wchar_t value[MAX_PATH + 8] = {};
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (::RegGetValueW(root, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return {};
  return value;
}

// The class lookup sees this server's registration.
bool VisibleToClassLookup() {
  return ::lstrcmpiW(ReadDefault(HKEY_CLASSES_ROOT, ClassKey() + L"\\LocalServer32").c_str(),
                     QuotedServerPath().c_str()) == 0;
}

void DeleteKeysOfThisServer(HKEY root, const wchar_t* classes) {
  const std::wstring base = std::wstring(classes) + L"\\";
  if (::lstrcmpiW(ReadDefault(root, base + ClassKey() + L"\\LocalServer32").c_str(),
                  QuotedServerPath().c_str()) == 0) {
    ::RegDeleteTreeW(root, (base + ClassKey()).c_str());
  }
  const std::wstring libraryFile = base + LibraryKey() + L"\\" + kLibraryVersion + L"\\0\\win64";
  if (::lstrcmpiW(ReadDefault(root, libraryFile).c_str(), ServerPath()) == 0) {
    ::RegDeleteTreeW(root, (base + LibraryKey()).c_str());
    ::RegDeleteTreeW(root, (base + InterfaceKey(__uuidof(ITelemetry))).c_str());
    ::RegDeleteTreeW(root, (base + InterfaceKey(kDiidTelemetryEvents)).c_str());
  }
}

// Tells every running server to end and waits until none runs.
bool StopRunningServers() {
  const kx::platform::CHandle stop(::CreateEventW(nullptr, TRUE, FALSE, kStopEventName));
  const kx::platform::CHandle instance(::CreateMutexW(nullptr, FALSE, kInstanceMutexName));
  bool stopped = false;
  if (stop && instance) {
    ::SetEvent(stop.Get());
    const DWORD wait = ::WaitForSingleObject(instance.Get(), kStopWaitMs);
    stopped = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    ::ResetEvent(stop.Get());
    if (stopped) ::ReleaseMutex(instance.Get());
  }
  return stopped;
}

}  // namespace

HRESULT RegisterServer() {
  LSTATUS status = WriteKeys(HKEY_CURRENT_USER, kUserClasses);
  if (status == ERROR_SUCCESS && !VisibleToClassLookup())
    status = WriteKeys(HKEY_LOCAL_MACHINE, kMachineClasses);
  if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  return VisibleToClassLookup() ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT UnregisterServer() {
  DeleteKeysOfThisServer(HKEY_CURRENT_USER, kUserClasses);
  DeleteKeysOfThisServer(HKEY_LOCAL_MACHINE, kMachineClasses);
  return StopRunningServers() ? S_OK : HRESULT_FROM_WIN32(ERROR_TIMEOUT);
}

}  // namespace kx::telemetry_server
