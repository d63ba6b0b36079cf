#include "siteapi/config/keyed_json.h"

#include "foundation/trace/trace.h"

namespace kx::siteapi::keyed_json {

std::string StringMember(const Json::Value& element, const char* name) {
  return element.isMember(name) && element[name].isString() ? element[name].asString() : std::string();
}

int64_t IntegerMember(const Json::Value& element, const char* name) {
  if (!element.isMember(name)) return 0;
  const Json::Value& value = element[name];
  return value.isInt64() ? value.asInt64() : 0;
}

void TraceFailure(const char* where) { KX_TRACE_ERROR(where, KX_NAMED(nullptr, "meet exception")); }

}  // namespace kx::siteapi::keyed_json
