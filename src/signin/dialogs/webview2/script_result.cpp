#include "signin/dialogs/webview2/script_result.h"

#include <json/json.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "foundation/text/conversions.h"
#include "network/credentials/styled_json.h"

namespace kx::signin {

LONG ReadErrorCode(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE || value < LONG_MIN || value > LONG_MAX) return 0;
  return static_cast<LONG>(value);
}

bool ParseScriptResult(const wchar_t* json, std::map<std::string, std::string>& fields, LONG& errorCode) {
  if (json == nullptr || *json == L'\0' || ::_wcsicmp(json, L"null") == 0) return false;
  const std::string text = WideToUtf8(json);

  Json::CharReaderBuilder builder;
  builder["collectComments"] = true;
  // The reader recurses once per level; its default limit needs more stack than the host may have.
  builder["stackLimit"] = kx::json::kMaxJsonDepth;
  Json::Value root;
  std::string errors;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  try {
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return false;
  } catch (const std::exception&) {
    return false;  // nesting too deep and the like
  }
  if (!root.isObject()) return false;

  fields.clear();
  for (auto member = root.begin(); member != root.end(); ++member) {
    if (!member->isString()) continue;
    const std::string name = member.name();
    const std::string value = member->asString();
    fields.emplace(name, value);
    if (name == "errorcode") errorCode = ReadErrorCode(value);
  }
  return true;
}

}  // namespace kx::signin
