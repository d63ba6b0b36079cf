// String metrics that make the server misbehave on purpose, for the tests of its clients. The
// metric is recorded first in every case.
//
//   name "testbed.fail",     value an HRESULT ("0x8000FFFF"): the call returns that HRESULT.
//   name "testbed.failonce", value a token: the first such call of the server process with that
//                            token returns E_FAIL, later ones succeed.
//   name "testbed.block",    value an event name N: sets the event "N.entered" and returns only
//                            when "N.release" is set (or after 30 s). Both events are opened by
//                            name, so the test creates them first.
//   name "testbed.fire",     any value: raises the event interface's method 1 on every
//                            subscribed sink and returns the last sink's HRESULT.
//   name "testbed.exit",     any value: the server revokes its class and ends once the running
//                            calls have returned, as a server that goes away between calls.
// Any other metric returns S_OK.
#pragma once

#include <windows.h>

#include <string>

namespace kx::telemetry_server {

class CTelemetry;

HRESULT RunTestHook(CTelemetry& object, const std::wstring& name, const std::wstring& value);

}  // namespace kx::telemetry_server
