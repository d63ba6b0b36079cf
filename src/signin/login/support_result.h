// How the support query's outcome becomes the result for the host. Any thread.
#pragma once

#include <windows.h>

#include <string>

namespace kx::signin {

// A query that got no usable reply, by the record's HTTP status or internet error: 104 for a site
// that answered (400, 404 and the other HTTP statuses), 101 when it could not be reached (12005,
// 12007, 12029 and the other internet errors) and when no exchange took place at all (status 0:
// the request timed out, or the token it needed could not be had).
DWORD SupportFailureResult(int nStatus);

// A reply: 1 when it is XML whose only "ssoconfig" element has exactly one child "status" that
// begins with "SUCCESS" in any letter case, and whose only "supportsso" element holds the integer
// 1; else 104.
DWORD SupportReplyResult(const std::wstring& strReply);

}  // namespace kx::signin
