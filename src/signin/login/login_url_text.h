// Texts that go into a login URL. Any thread.
#pragma once

#include "foundation/text/string_ex.h"

namespace kx::signin {

// A host that can stand in "https://<host>/": not empty, and no character that would move the
// authority elsewhere or end it (user info, backslash, query, fragment, path, blanks, controls).
bool IsUsableLoginHost(const CStringEx& strHost);

// The authority ("host" or "host:port") of an https URL; empty for any other scheme or for an
// authority that carries user info or a backslash.
CStringEx HttpsAuthority(const wchar_t* lpszUrl);

}  // namespace kx::signin
