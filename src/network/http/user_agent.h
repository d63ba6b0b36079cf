// The user agents of the two request objects, built once per process from the version text of
// kxQL3Res.dll beside this module. Any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// String 1434 of kxQL3Res.dll in this module's folder, loaded as a data file; empty when the
// module or the string is missing. Read anew on every call.
CStringEx GetAgentVersionText();

// The asynchronous request's agent: "Tavro KX Application Http Agent - Win/<version>".
CStringEx GetHttpUserAgent();

namespace kx::network {

// The blocking request's agent: "Tavro Quenlink Http Agent - Win/<version>".
CStringEx GetQuenlinkUserAgent();

}  // namespace kx::network
