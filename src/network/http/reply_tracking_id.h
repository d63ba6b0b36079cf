// The "trackingID" header of a reply, as both request objects read it. Any thread.
#pragma once

#include <windows.h>

#include <wininet.h>

#include <string>

namespace kx::network {

// The reply's "trackingID" header, however long; the header's name itself when the reply has none.
std::wstring QueryReplyTrackingID(HINTERNET hRequest);
// True when the text is the header's name in any letter case, that is, the reply carried no value.
bool IsTrackingIDHeaderName(const std::wstring& text);

}  // namespace kx::network
