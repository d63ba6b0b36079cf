#include "common/process_counters.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>

namespace kx::bench {
namespace {

// NtQuerySystemInformation class 16: every handle of the system, one entry each.
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004L);
constexpr SIZE_T kFirstBufferBytes = 1 << 20;
constexpr int kMaxGrowths = 8;
constexpr DWORD kMaxHeaps = 256;

struct HandleEntry {
  ULONG ownerProcessId;
  BYTE objectType;
  BYTE flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};

struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

// A buffer outside every heap, so that counting leaves the heap figures alone.
class CPages {
 public:
  explicit CPages(SIZE_T bytes)
      : m_bytes(bytes), m_data(::VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  ~CPages() {
    if (m_data) ::VirtualFree(m_data, 0, MEM_RELEASE);
  }
  CPages(const CPages&) = delete;
  CPages& operator=(const CPages&) = delete;
  void* Data() const { return m_data; }
  SIZE_T Bytes() const { return m_bytes; }

 private:
  SIZE_T m_bytes;
  void* m_data;
};

constexpr ULONG kKeyNameInformation = 3;
constexpr ULONG kKeyNameBytes = 4096;

using QueryKey = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
using QueryObject = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
// NtQueryObject class 2: the object's type, a UNICODE_STRING with its name first.
constexpr ULONG kObjectTypeInformation = 2;
constexpr ULONG kTypeInfoBytes = 1024;

// Calls visit(entry) for every handle of this process; false when the table could not be read.
template <typename F>
bool ForEachOwnHandle(F&& visit) {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQuerySystemInformation")));
  if (!query) return false;
  SIZE_T bytes = kFirstBufferBytes;
  for (int attempt = 0; attempt < kMaxGrowths; ++attempt, bytes *= 2) {
    const CPages pages(bytes);
    if (!pages.Data()) return false;
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, pages.Data(), static_cast<ULONG>(bytes), &needed);
    if (status == kStatusInfoLengthMismatch) continue;
    if (status < 0) return false;
    const auto* table = static_cast<const HandleTable*>(pages.Data());
    const DWORD self = ::GetCurrentProcessId();
    for (ULONG i = 0; i < table->count; ++i) {
      if (table->entries[i].ownerProcessId == self) visit(table->entries[i]);
    }
    return true;
  }
  return false;
}

long long CountHandles() {
  long long own = 0;
  return ForEachOwnHandle([&own](const HandleEntry&) { ++own; }) ? own : -1;
}

std::wstring KeyName(HANDLE key) {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto query =
      reinterpret_cast<QueryKey>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryKey")));
  if (!query) return {};
  std::vector<BYTE> info(kKeyNameBytes);
  ULONG length = 0;
  if (query(key, kKeyNameInformation, info.data(), kKeyNameBytes - sizeof(wchar_t), &length) < 0) return {};
  ULONG nameBytes = 0;
  std::memcpy(&nameBytes, info.data(), sizeof(nameBytes));
  nameBytes = std::min<ULONG>(nameBytes, kKeyNameBytes - sizeof(ULONG) - sizeof(wchar_t));
  return std::wstring(reinterpret_cast<const wchar_t*>(info.data() + sizeof(ULONG)),
                      nameBytes / sizeof(wchar_t));
}

// The object type of a handle ("Event", "Key", "File"...); empty when it cannot be read.
std::wstring TypeName(HANDLE handle) {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto query =
      reinterpret_cast<QueryObject>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryObject")));
  if (!query) return {};
  alignas(8) BYTE info[kTypeInfoBytes] = {};
  ULONG length = 0;
  if (query(handle, kObjectTypeInformation, info, sizeof(info), &length) < 0) return {};
  USHORT nameBytes = 0;
  std::memcpy(&nameBytes, info, sizeof(nameBytes));
  const wchar_t* name = nullptr;
  std::memcpy(&name, info + sizeof(void*), sizeof(name));  // UNICODE_STRING: lengths, then the buffer
  if (!name || nameBytes == 0) return {};
  return std::wstring(name, nameBytes / sizeof(wchar_t));
}

// NtQueryInformationThread class 9: the address at which the thread started.
constexpr ULONG kThreadStartAddress = 9;
using QueryThread = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

// "running" or "ended", and the file name of the module in which the thread started.
std::wstring ThreadKind(HANDLE thread) {
  std::wstring kind = ::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT ? L"running" : L"ended";
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtQueryInformationThread")));
  void* start = nullptr;
  HMODULE module = nullptr;
  if (query && query(thread, kThreadStartAddress, &start, sizeof(start), nullptr) >= 0 && start &&
      ::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(start), &module)) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    const std::wstring file(path, length);
    wchar_t offset[32] = {};
    swprintf(offset, 32, L"+0x%llX",
             static_cast<unsigned long long>(static_cast<const BYTE*>(start) -
                                             reinterpret_cast<const BYTE*>(module)));
    kind += L", from " + file.substr(file.find_last_of(L"\\/") + 1) + offset;
  }
  return kind;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

long long CountHeapBytes() {
  HANDLE heaps[kMaxHeaps];
  const DWORD count = ::GetProcessHeaps(kMaxHeaps, heaps);
  if (count == 0 || count > kMaxHeaps) return -1;
  long long busy = 0;
  for (DWORD i = 0; i < count; ++i) {
    if (!::HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (::HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    ::HeapUnlock(heaps[i]);
  }
  return busy;
}

}  // namespace

ProcessCounts CountProcess() { return {CountHandles(), CountHeapBytes()}; }

std::vector<ULONG_PTR> HandleSnapshot() {
  std::vector<ULONG_PTR> handles;
  handles.reserve(4096);
  ForEachOwnHandle([&handles](const HandleEntry& entry) { handles.push_back(entry.handle); });
  std::sort(handles.begin(), handles.end());
  return handles;
}

long long CountNewKeysNamed(const std::vector<ULONG_PTR>& before, const std::vector<ULONG_PTR>& now,
                            const std::wstring& name) {
  long long count = 0;
  for (const ULONG_PTR handle : now) {
    if (std::binary_search(before.begin(), before.end(), handle)) continue;
    const std::wstring keyName = KeyName(reinterpret_cast<HANDLE>(handle));
    if (!keyName.empty() && ::CompareStringOrdinal(keyName.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL)
      ++count;
  }
  return count;
}

std::string DescribeNewHandles(const std::vector<ULONG_PTR>& before, const std::vector<ULONG_PTR>& now) {
  std::map<std::wstring, int> kinds;
  for (const ULONG_PTR value : now) {
    if (std::binary_search(before.begin(), before.end(), value)) continue;
    const HANDLE handle = reinterpret_cast<HANDLE>(value);
    std::wstring kind = TypeName(handle);
    if (kind.empty()) kind = L"unknown";
    if (kind == L"Key") kind += L" " + KeyName(handle);
    if (kind == L"Thread") kind += L" (" + ThreadKind(handle) + L")";
    ++kinds[kind];
  }
  std::string text;
  for (const auto& [kind, count] : kinds) {
    text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + Narrow(kind);
  }
  return text;
}

}  // namespace kx::bench
