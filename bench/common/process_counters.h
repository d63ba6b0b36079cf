// What this process holds, counted in ways that work under Wine as on Windows (where
// GetProcessHandleCount and GetGuiResources report nothing useful under Wine): the open handles of
// the process from the system's handle table, and the bytes in use in all of its heaps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kx::bench {

struct ProcessCounts {
  long long handles = -1;  // -1 when the system's table could not be read
  long long heapBytes = -1;
};

// The handles that the system lists for this process, and the busy bytes of every heap of
// GetProcessHeaps, each heap locked while it is walked. Allocates nothing on those heaps.
ProcessCounts CountProcess();

// The values of this process's handles, from the same table.
std::vector<ULONG_PTR> HandleSnapshot();
// How many handles of NOW that BEFORE lacks are registry keys of that full name
// ("\REGISTRY\MACHINE\...", compared ignoring case).
long long CountNewKeysNamed(const std::vector<ULONG_PTR>& before, const std::vector<ULONG_PTR>& now,
                            const std::wstring& name);
// The handles of NOW that BEFORE lacks, by kind, as "2 Event, 1 Key \REGISTRY\USER\...": the
// object type of each, and for keys also the full name. Empty when there are none.
std::string DescribeNewHandles(const std::vector<ULONG_PTR>& before, const std::vector<ULONG_PTR>& now);

}  // namespace kx::bench
