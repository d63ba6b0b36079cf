// Text steps shared by the two platforms' links.
#pragma once

#include <windows.h>

#include <string>

namespace kx::siteapi::behavior {

// The link form of a host: encoded as a parameter, except that the colon before a port stays, so
// that "localhost:8443" remains a host with its port.
std::string EncodeServer(const std::string& server);

// The millisecond tick count that makes a link unique ("%lu").
inline unsigned long LinkTicks() { return ::GetTickCount(); }

}  // namespace kx::siteapi::behavior
