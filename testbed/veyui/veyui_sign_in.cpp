// The embedded-browser OAuth sign-in, scripted: the token reply that the sign-in would end with is
// taken from the environment variable KXVEYUI_OAUTH_REPLY (UTF-8 JSON in the token endpoint's
// form), so that a test decides whether the user signs in and what the site answers. Without the
// variable the user abandons the sign-in and the reply is empty. The site URL asked for is recorded
// as "SignInSiteUrl".
#include <windows.h>

#include <wincrypt.h>

#include <string>
#include <type_traits>

#include "network/credentials/sibling_exports.h"
#include "veyui_record.h"

namespace {

constexpr wchar_t kReplyVariable[] = L"KXVEYUI_OAUTH_REPLY";

std::wstring ScriptedReply() {
  const DWORD units = ::GetEnvironmentVariableW(kReplyVariable, nullptr, 0);
  if (units <= 1) return {};
  std::wstring text(units, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(kReplyVariable, text.data(), units);
  text.resize(got < units ? got : 0);
  return text;
}

std::wstring Base64OfUtf8(const std::wstring& text) {
  const std::string utf8 = kx::testbed::veyui::ToUtf8(text.c_str());
  if (utf8.empty()) return {};
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  const auto* data = reinterpret_cast<const BYTE*>(utf8.data());
  DWORD units = 0;
  if (!::CryptBinaryToStringW(data, static_cast<DWORD>(utf8.size()), flags, nullptr, &units)) return {};
  std::wstring out(units, L'\0');
  if (!::CryptBinaryToStringW(data, static_cast<DWORD>(utf8.size()), flags, out.data(), &units)) return {};
  out.resize(units);
  return out;
}

}  // namespace

extern "C" HRESULT GetOAuthTokenByEmbedBrowser(HWND /*hParent*/, const wchar_t* lpszSiteUrl,
                                               int /*nReserved*/, std::wstring* pstrReply) {
  if (!pstrReply) return E_POINTER;
  kx::testbed::veyui::RecordText(L"SignInSiteUrl", lpszSiteUrl);
  *pstrReply = Base64OfUtf8(ScriptedReply());
  return pstrReply->empty() ? E_ABORT : S_OK;
}

static_assert(
    std::is_same_v<decltype(&GetOAuthTokenByEmbedBrowser), kx::network::SiblingEmbedBrowserSignInFn>);
