// The envelope bodies of the XML-interface request types: the steps after the common header
// steps, on the loaded template. User-interface thread (the document's).
#pragma once

#include <windows.h>

#include <string>

#include "siteapi/request/xml_param.h"

class CXML;

namespace kx::siteapi {

inline constexpr int kUserQueryType = 10;
inline constexpr int kSessionLookupType = 38;

// What the bodies read of the client.
struct CEnvelopeContext {
  const std::wstring& strUserId;
  // The session ticket that this envelope may carry: empty when it goes to another server.
  const std::wstring& strSessionTicket;
  BOOL bUtf8Reply = FALSE;
};

// The body of the record's type; false for a type whose body is not offered.
bool ApplyTypeBody(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context);

}  // namespace kx::siteapi
