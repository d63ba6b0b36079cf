// Reading site replies, as both site clients do it: the fallback for a reply that does not parse
// as it came, the failure details of a "serv:response", and its sub-errors. Document's thread (the
// request's worker).
#pragma once

#include <windows.h>

#include <string>

#include "foundation/xml/compact_xml.h"
#include "siteapi/request/request_param.h"

namespace kx::siteapi {

// A reply that failed to load as text is parsed once more as the bytes of its system-code-page
// form, as a file of it would be (the parser then follows its declared encoding). In memory: no
// reply is ever written to disk. True when xml now holds the document.
bool LoadReplyAsBytes(CXML& xml, const std::wstring& strReply);

// The failure details of a reply whose result is not "SUCCESS": for each child of the first
// "serv:response" element, "serv:reason" into m_strReason, "serv:exceptionID" into m_nErrorCode
// (15 counts as success: m_nResult 1), "MsgCode" into m_nErrorCode when bMsgCode, "serv:value"
// into m_nValue, "serv:subErrors" through ReadSubErrors. Texts are read whole.
void ReadResponseDetails(const CXML& xml, CRequestParam& record, bool bMsgCode);

// For each child of the first "serv:subErrors" element, one sub-error from its "serv:exceptionID",
// "serv:value" and "serv:reason" children, added when it had at least one of them.
void ReadSubErrors(const CXML& xml, CRequestParam& record);

// The site's "no record found" exception, which counts as success.
inline constexpr int kNoRecordExceptionId = 15;

}  // namespace kx::siteapi
