#include "signin/dialogs/webview2/field_script.h"

#include <array>
#include <string_view>

namespace kx::signin {
namespace {

// The fields that the final pages carry; the page protocol reads nothing else from a WebView2 page.
constexpr std::array<std::wstring_view, 22> kFieldNames = {
    L"ticket",     L"expires_in",      L"siteurl",    L"token_type",  L"accessToken", L"refreshToken",
    L"userid",     L"username",        L"email",      L"result",      L"errorcode",   L"status",
    L"wresult",    L"supportsso",      L"timetolive", L"createtime",  L"roletype",    L"siteid",
    L"tp_support", L"userservicetype", L"scope",      L"sitefullurl",
};

std::wstring BuildFieldScript() {
  std::wstring script = L"({";
  for (const std::wstring_view name : kFieldNames) {
    const std::wstring quoted = L"\"" + std::wstring(name) + L"\"";
    script += quoted + L":(document.getElementsByName(" + quoted +
              L").length>0)?(document.getElementsByName(" + quoted + L")[0].value):\"\",";
  }
  script.pop_back();  // the last piece's comma
  script += L"})";
  return script;
}

}  // namespace

const std::wstring& FieldScript() {
  static const std::wstring script = BuildFieldScript();
  return script;
}

}  // namespace kx::signin
