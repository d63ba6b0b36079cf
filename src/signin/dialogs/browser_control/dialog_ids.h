// The ids of the browser-control login dialog in the resource module, and the dialog's own values.
#pragma once

#include <windows.h>

namespace kx::signin::browser_dialog {

inline constexpr WORD kTemplate = 1082;
inline constexpr int kProgressText = 1083;
inline constexpr int kBrowser = 1084;
inline constexpr int kProgressAnimation = 1085;
inline constexpr WORD kIcon = 113;

inline constexpr wchar_t kSizeKey[] = L"Software\\Tavro\\Plugins\\Logon";
inline constexpr wchar_t kWidthValue[] = L"SSO_DLG_CX";
inline constexpr wchar_t kHeightValue[] = L"SSO_DLG_CY";

}  // namespace kx::signin::browser_dialog
