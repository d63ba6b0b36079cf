#include "module/growth.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/process_counters.h"
#include "module/telemetry_service.h"

namespace kx::bench {
namespace {

constexpr long long kHeapAllowance = 256 * 1024;
constexpr SIZE_T kPlantedBytes = 300 * 1024;
constexpr int kWarmupTickets = 200;
constexpr int kWarmupQueries = 10;
constexpr int kWarmupLogins = 3;
// Finished requests end on their own thread through posted messages and their workers' ends:
// the messages are dispatched until the handle count is back at its level, or this long.
constexpr DWORD kSettleMs = 3000;
constexpr DWORD kSettleRoundMs = 50;
constexpr long long kAnyLevel = 1LL << 40;
// Wine leaves this key open on every class lookup that finds no class, and the module asks for
// the suite's telemetry service whenever it sends a record. The no-growth run has that service
// registered, as a deployment has; a shorter run without it shows what Wine then leaves.
constexpr wchar_t kWineClassesViewKey[] = L"\\REGISTRY\\Machine\\Software\\Classes\\Wow6432Node";
constexpr int kUnregisteredWarmupQueries = 10;
constexpr int kUnregisteredQueries = 20;
constexpr DWORD kUnregisteredSettleMs = 30000;

std::string Signed(long long value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

std::string Kilobytes(long long bytes) {
  char text[48];
  std::snprintf(text, sizeof(text), "%s%.1f KB", bytes >= 0 ? "+" : "-",
                static_cast<double>(bytes >= 0 ? bytes : -bytes) / 1024.0);
  return text;
}

// Dispatches messages in short rounds until two rounds in a row end with the same handle count
// and that count is at most handleLevel, or kSettleMs passed.
ProcessCounts Settle(CModuleHost& host, long long handleLevel) {
  ProcessCounts counts = CountProcess();
  const ULONGLONG deadline = ::GetTickCount64() + kSettleMs;
  for (;;) {
    host.PumpUntil([] { return false; }, kSettleRoundMs);
    const ProcessCounts next = CountProcess();
    const bool steady = next.handles == counts.handles;
    counts = next;
    if ((steady && counts.handles <= handleLevel) || ::GetTickCount64() >= deadline) return counts;
  }
}

bool RunWork(CModuleWork& work, int tickets, int queries, int logins, std::string* error) {
  for (int i = 0; i < logins; ++i) {
    if (!work.Login(error)) return false;
  }
  for (int i = 0; i < queries; ++i) {
    if (!(i % 2 == 0 ? work.SupportQuery(error) : work.SiteTypeQuery(error))) return false;
  }
  for (int i = 0; i < tickets; ++i) {
    if (!work.CachedTicket(error)) return false;
  }
  return true;
}

}  // namespace

std::vector<Row> MeasureGrowth(CModuleHost& host, CModuleWork& work, const GrowthPlan& plan) {
  char what[160];
  std::snprintf(what, sizeof(what), "%d cached tickets, %d queries, %d logins", plan.tickets, plan.queries,
                plan.logins);
  Row handles{std::string("no growth: handles after ") + what};
  Row heap{std::string("no growth: heap after ") + what};
  handles.limit = "<= +0 handles";
  heap.limit = "<= " + Kilobytes(kHeapAllowance);
  handles.ratio = heap.ratio = "-";

  const CTelemetryRegistration telemetry;
  if (!telemetry.Registered()) {
    handles.time = heap.time = handles.floor = heap.floor = "-";
    handles.note = heap.note = "the suite's telemetry service could not be registered: " + telemetry.Error();
    return {handles, heap};
  }
  std::string error;
  if (!RunWork(work, kWarmupTickets, kWarmupQueries, kWarmupLogins, &error)) {
    handles.time = heap.time = handles.floor = heap.floor = "-";
    handles.note = heap.note = "warm-up: " + error;
    return {handles, heap};
  }
  Settle(host, kAnyLevel);
  const std::vector<ULONG_PTR> handlesBefore = HandleSnapshot();
  const ProcessCounts before = Settle(host, kAnyLevel);
  if (before.handles < 0 || before.heapBytes < 0) {
    handles.time = heap.time = handles.floor = heap.floor = "-";
    handles.note = heap.note = "the process could not be counted";
    return {handles, heap};
  }
  HANDLE planted = nullptr;
  if (plan.plantLeak) {
    planted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    void* block = ::HeapAlloc(::GetProcessHeap(), 0, kPlantedBytes);
    if (block) std::memset(block, 0xA5, kPlantedBytes);
  }
  const bool done = RunWork(work, plan.tickets, plan.queries, plan.logins, &error);
  const ProcessCounts after = Settle(host, before.handles);
  const std::vector<ULONG_PTR> handlesAfter = HandleSnapshot();
  const long long wineKeys = CountNewKeysNamed(handlesBefore, handlesAfter, kWineClassesViewKey);

  handles.floor = std::to_string(before.handles) + " before";
  heap.floor = Kilobytes(before.heapBytes).substr(1) + " before";
  handles.time = Signed(after.handles - before.handles) + " handles";
  heap.time = Kilobytes(after.heapBytes - before.heapBytes);
  handles.pass = done && after.handles - before.handles <= 0;
  heap.pass = done && after.heapBytes - before.heapBytes <= kHeapAllowance;
  if (!done) handles.note = heap.note = "the run stopped: " + error;
  if (wineKeys > 0) {
    handles.note +=
        (handles.note.empty() ? "" : "; ") + std::to_string(wineKeys) +
        " of them are Wine's key HKLM\\Software\\Classes\\Wow6432Node, left open by class lookups that "
        "find no class";
  }
  if (after.handles > before.handles) {
    handles.note +=
        (handles.note.empty() ? "new: " : "; new: ") + DescribeNewHandles(handlesBefore, handlesAfter);
  }
  if (plan.plantLeak) {
    const std::string planted_note = "a handle and 300 KB were leaked on purpose";
    handles.note += handles.note.empty() ? planted_note : "; " + planted_note;
    heap.note += heap.note.empty() ? planted_note : "; " + planted_note;
  }
  (void)planted;  // leaked on purpose
  return {handles, heap};
}

std::string MeasureUnregisteredTelemetry(CModuleHost& host, CModuleWork& work) {
  const std::string name =
      "Wine, telemetry service not registered, " + std::to_string(kUnregisteredQueries) + " queries: ";
  std::string error;
  // Some of each first, so that what the first failed lookups set up is not counted.
  if (!RunWork(work, 0, kUnregisteredWarmupQueries, 0, &error)) return name + "the warm-up stopped: " + error;
  const std::vector<ULONG_PTR> handlesBefore = HandleSnapshot();
  const ProcessCounts before = Settle(host, kAnyLevel);
  const bool done = RunWork(work, 0, kUnregisteredQueries, 0, &error);
  // A failed lookup takes Wine a while, so records may still be on their way: wait until all but
  // Wine's keys are gone, or kUnregisteredSettleMs passed.
  ProcessCounts after = Settle(host, kAnyLevel);
  std::vector<ULONG_PTR> handlesAfter = HandleSnapshot();
  long long wineKeys = CountNewKeysNamed(handlesBefore, handlesAfter, kWineClassesViewKey);
  const ULONGLONG deadline = ::GetTickCount64() + kUnregisteredSettleMs;
  while (after.handles - wineKeys > before.handles && ::GetTickCount64() < deadline) {
    host.PumpUntil([] { return false; }, kSettleRoundMs);
    after = CountProcess();
    handlesAfter = HandleSnapshot();
    wineKeys = CountNewKeysNamed(handlesBefore, handlesAfter, kWineClassesViewKey);
  }
  if (!done) return name + "the run stopped: " + error;
  std::string note =
      Signed(after.handles - before.handles) + " handles (" + std::to_string(before.handles) + " before); " +
      std::to_string(wineKeys) +
      " of them are Wine's key HKLM\\Software\\Classes\\Wow6432Node, which Wine leaves open on "
      "every class lookup that finds no class, and each record the module sends looks the service up";
  if (after.handles - before.handles > wineKeys) {
    note += "; new besides: " + DescribeNewHandles(handlesBefore, handlesAfter);
  } else {
    note += "; nothing else grew";
  }
  return name + note;
}

Row CheckCountersSeeALeak() {
  Row row{"no growth: the counters see a planted leak of 1 handle and 300 KB"};
  row.ratio = "-";
  row.limit = ">= +1 handle, > +256.0 KB";
  const ProcessCounts before = CountProcess();
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  void* block = ::HeapAlloc(::GetProcessHeap(), 0, kPlantedBytes);
  if (block) std::memset(block, 0xA5, kPlantedBytes);
  const ProcessCounts after = CountProcess();
  if (block) ::HeapFree(::GetProcessHeap(), 0, block);
  if (event) ::CloseHandle(event);
  if (before.handles < 0 || before.heapBytes < 0 || !event || !block) {
    row.time = row.floor = "-";
    row.note = "the process could not be counted";
    return row;
  }
  const long long handles = after.handles - before.handles;
  const long long bytes = after.heapBytes - before.heapBytes;
  row.time = Signed(handles) + " handles, " + Kilobytes(bytes);
  row.floor = std::to_string(before.handles) + " handles, " + Kilobytes(before.heapBytes).substr(1);
  row.pass = handles >= 1 && bytes > kHeapAllowance;
  if (!row.pass) row.note = "the counters did not see the leak";
  return row;
}

}  // namespace kx::bench
