// The server's registration for the current user: the class with its local server, the two
// interfaces with the system's marshallers, and the type library inside the server's file.
//
// Written under HKEY_CURRENT_USER\Software\Classes. A system whose class lookup does not read the
// per-user classes (Wine's does not) gets the same keys under the machine's Software\Classes as
// well. Unregistration removes only keys that name this server's file, after every running
// server has ended.
#pragma once

#include <windows.h>

namespace kx::telemetry_server {

HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace kx::telemetry_server
