#include "common/process_counters.h"

#include <algorithm>
#include <cstring>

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

}  // namespace kx::bench
