// One frame of a control's page, as its document objects reach it: they read the live document
// by running script in that frame whenever they are asked, as the control's objects read the
// document they stand for. UI thread only (the calls wait for Chromium's answer).
#pragma once

#include <windows.h>

#include <json/json.h>

#include <memory>
#include <optional>
#include <string>

#include "devtools/page.h"

namespace kx::control {

// A text as a JavaScript string literal.
std::string ScriptLiteral(const std::string& text);
std::string ScriptLiteral(const wchar_t* text);

// A BSTR for the caller from UTF-8; S_OK, or E_POINTER / E_OUTOFMEMORY.
HRESULT ReturnText(const std::string& text, BSTR* out);

struct CFrameContext {
  std::shared_ptr<devtools::CDevToolsPage> page;
  std::string frameId;

  // The value of an expression in the frame's document; nothing when the frame has none (any
  // more) or the script threw.
  std::optional<Json::Value> Value(const std::string& expression) const;
  // The same as text: "" for null and undefined.
  std::optional<std::string> Text(const std::string& expression) const;

  static std::string Utf8(const wchar_t* text);
};

}  // namespace kx::control
