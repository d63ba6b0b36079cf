// How long the server runs: from its start until it is told to stop, until it has had no object
// for a short while (a client that starts it again meanwhile finds it still serving), or until no
// call has come for a minute (its clients died without releasing their objects).
//
// Only one server runs at a time: each holds the instance mutex for its whole life, so that the
// unregistration can wait for every running server to end.
#pragma once

#include <windows.h>

namespace kx::telemetry_server {

inline constexpr wchar_t kInstanceMutexName[] = L"Local\\kxTestbed.TelemetryServer.Instance";
// Manual-reset; set while the unregistration stops running servers.
inline constexpr wchar_t kStopEventName[] = L"Local\\kxTestbed.TelemetryServer.Stop";

// Object and server-lock counting; any thread.
void ObjectCreated();
void ObjectDestroyed();
// Every call of a client, for as long as it runs.
class CCallScope {
 public:
  CCallScope();
  ~CCallScope();
  CCallScope(const CCallScope&) = delete;
  CCallScope& operator=(const CCallScope&) = delete;
};
// Ends the server as soon as the calls now running have returned (the exit test hook).
void RequestExit();
// After the class is revoked: waits (a little) until no call runs any more.
void WaitForCallsToReturn();
bool ExitRequested();

// Waits until the server should end. FALSE when it must not start at all (being stopped, or
// another server did not end in time).
bool AcquireInstance();
void WaitUntilDone();
void ReleaseInstance();

}  // namespace kx::telemetry_server
