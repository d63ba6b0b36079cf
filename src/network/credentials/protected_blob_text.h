// Recognises the text form of data-protection output, so that a stored value that merely fails to
// unprotect (another user's, or made under other protection values) is never mistaken for a clear
// secret. Reentrant; any thread.
#pragma once

#include "foundation/text/string_ex.h"

namespace kx::network {

// True when the text is standard Base64 of bytes laid out as a blob of the system's data-protection
// service: format version 1, the provider id, master-key version 1, the master-key id, the flags,
// and a terminated UTF-16 description within the data.
bool IsProtectedBlobText(const CStringEx& strText);

}  // namespace kx::network
