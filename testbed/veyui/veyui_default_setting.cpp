// The default-settings hand-over: records the site URL, the user id and the reply's length as
// "DefaultSiteUrl", "DefaultUserId" and "DefaultReplyLength".
#include <windows.h>

#include <cwchar>
#include <type_traits>

#include "network/credentials/sibling_exports.h"
#include "veyui_record.h"

extern "C" HRESULT setDefaultSetting(const wchar_t* lpszSiteUrl, const wchar_t* lpszUserId,
                                     const wchar_t* lpszReply) {
  kx::testbed::veyui::RecordText(L"DefaultSiteUrl", lpszSiteUrl);
  kx::testbed::veyui::RecordText(L"DefaultUserId", lpszUserId);
  kx::testbed::veyui::RecordNumber(L"DefaultReplyLength",
                                   lpszReply ? static_cast<DWORD>(std::wcslen(lpszReply)) : 0);
  return S_OK;
}

static_assert(std::is_same_v<decltype(&setDefaultSetting), kx::network::SiblingSetDefaultSettingFn>);
