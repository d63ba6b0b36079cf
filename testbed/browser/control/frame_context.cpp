#include "frame_context.h"

#include "devtools/utf8.h"

namespace kx::control {

std::string ScriptLiteral(const std::string& text) { return Json::valueToQuotedString(text.c_str()); }

std::string ScriptLiteral(const wchar_t* text) {
  return ScriptLiteral(devtools::WideToUtf8(text ? text : L""));
}

HRESULT ReturnText(const std::string& text, BSTR* out) {
  if (!out) return E_POINTER;
  std::wstring wide = devtools::Utf8ToWide(text);
  *out = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

std::string CFrameContext::Utf8(const wchar_t* text) { return devtools::WideToUtf8(text ? text : L""); }

std::optional<Json::Value> CFrameContext::Value(const std::string& expression) const {
  if (!page) return std::nullopt;
  devtools::CReply reply = page->Evaluate(frameId, expression);
  if (!reply.ok) return std::nullopt;
  return reply.result.get("value", Json::nullValue);
}

std::optional<std::string> CFrameContext::Text(const std::string& expression) const {
  std::optional<Json::Value> value = Value(expression);
  if (!value) return std::nullopt;
  if (value->isNull()) return std::string();
  if (value->isString()) return value->asString();
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, *value);
}

}  // namespace kx::control
