// The XML-interface request catalogue as tables: per request type the body steps that follow the
// common envelope steps, and the reply parser that runs after a successful result check. A new
// request type is a new row in one of the topic tables (xml_bodies_*.cpp, xml_parsers_*.cpp).
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "siteapi/request/xml_param.h"

class CXML;
class CRvXMLCtrl;

namespace kx::siteapi {

struct CEnvelopeContext;

// A body step on the loaded template; false when the envelope cannot be sent.
using BodyStep = bool (*)(CXML& xml, const CXMLParam& record, const CEnvelopeContext& context);
struct CBodyRow {
  int nType;
  BodyStep pfnBody;
};

// A reply parser; it runs on the request's worker under the client's parse lock.
using ReplyParser = void (*)(CRvXMLCtrl& client, const CXML& xml, const std::wstring& strReply,
                             CXMLParam& record);
struct CParserRow {
  int nType;
  ReplyParser pfnParse;
};

// The topic tables.
std::span<const CBodyRow> UserBodies();
std::span<const CBodyRow> MeetingBodies();
std::span<const CParserRow> UserParsers();
std::span<const CParserRow> MeetingParsers();

// The row of the type in any table; null when the type has none.
const CBodyRow* FindBody(int nType);
const CParserRow* FindParser(int nType);

}  // namespace kx::siteapi
