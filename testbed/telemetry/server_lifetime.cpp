#include "server_lifetime.h"

#include <atomic>

namespace kx::telemetry_server {
namespace {

// A client that started the server has this long to create its first object.
constexpr DWORD kFirstObjectWaitMs = 30000;
// An idle server stays this long, so that the next client's creation does not meet one that is
// ending.
constexpr DWORD kIdleLingerMs = 2000;
constexpr DWORD kInstanceWaitMs = 30000;
// Objects that receive no call for this long belong to clients that are gone.
constexpr DWORD kAbandonedMs = 60000;

constexpr DWORD kCallsReturnWaitMs = 5000;

std::atomic<long> g_objects{0};
std::atomic<long> g_callsRunning{0};
std::atomic<bool> g_exitRequested{false};
HANDLE g_callsChanged = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
std::atomic<bool> g_hadObject{false};
HANDLE g_changed = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
HANDLE g_instance = nullptr;
HANDLE g_stop = nullptr;

}  // namespace

void ObjectCreated() {
  ++g_objects;
  g_hadObject = true;
  ::SetEvent(g_changed);
}

void ObjectDestroyed() {
  --g_objects;
  ::SetEvent(g_changed);
}

CCallScope::CCallScope() {
  ++g_callsRunning;
  ::SetEvent(g_changed);
}

CCallScope::~CCallScope() {
  --g_callsRunning;
  ::SetEvent(g_callsChanged);
}

void RequestExit() {
  g_exitRequested = true;
  ::SetEvent(g_changed);
}

bool ExitRequested() { return g_exitRequested; }

void WaitForCallsToReturn() {
  const ULONGLONG deadline = ::GetTickCount64() + kCallsReturnWaitMs;
  while (g_callsRunning.load() > 0) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return;
    ::WaitForSingleObject(g_callsChanged, static_cast<DWORD>(deadline - now));
  }
}

bool AcquireInstance() {
  g_stop = ::CreateEventW(nullptr, TRUE, FALSE, kStopEventName);
  g_instance = ::CreateMutexW(nullptr, FALSE, kInstanceMutexName);
  if (!g_stop || !g_instance) return false;
  HANDLE handles[] = {g_instance, g_stop};
  const DWORD wait = ::WaitForMultipleObjects(2, handles, FALSE, kInstanceWaitMs);
  if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED_0) return false;
  if (::WaitForSingleObject(g_stop, 0) == WAIT_OBJECT_0) {
    ::ReleaseMutex(g_instance);
    return false;
  }
  return true;
}

void WaitUntilDone() {
  HANDLE handles[] = {g_stop, g_changed};
  for (;;) {
    if (g_exitRequested) return;
    const bool idle = g_objects.load() <= 0;
    const DWORD timeout = idle ? (g_hadObject ? kIdleLingerMs : kFirstObjectWaitMs) : kAbandonedMs;
    const DWORD wait = ::WaitForMultipleObjects(2, handles, FALSE, timeout);
    if (wait != WAIT_OBJECT_0 + 1) return;  // told to stop, idle, abandoned or failed
  }
}

void ReleaseInstance() {
  if (g_instance) ::ReleaseMutex(g_instance);
}

}  // namespace kx::telemetry_server
