#include "signin/module/ui_language.h"

#include <cwctype>

#include "foundation/system/install_info.h"
#include "foundation/system/ui_language.h"
#include "platform/module.h"

namespace {

constexpr wchar_t kDefaultCode[] = L"EN";

std::wstring Upper(std::wstring text) {
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towupper(ch));
  return text;
}

}  // namespace

LANGID KXGetThreadUILanguage() {
  using GetThreadUILanguageFn = LANGID(WINAPI*)();
  auto get = kx::platform::GetProc<GetThreadUILanguageFn>(::GetModuleHandleW(L"Kernel32.dll"),
                                                          "GetThreadUILanguage");
  if (!get) {
    ::OutputDebugStringW(L"KXGetThreadUILanguage:hKernel32 is false");
    return 0;
  }
  return get();
}

std::wstring GetUILanguageCode() {
  CStringEx policyCode = KXCommonClass::GetPolicyLanguage();
  if (policyCode.GetLength() > 0) return Upper(policyCode.GetString());
  return Upper(LangIdToLangCode(KXGetThreadUILanguage()));
}

ResourceXmlNames GetResourceXmlNames() {
  std::wstring code = GetUILanguageCode();
  if (::CompareStringOrdinal(code.c_str(), -1, kDefaultCode, -1, TRUE) == CSTR_EQUAL) {
    return {L"VDKRES.XML", L"VDKLANG.XML"};
  }
  return {L"VDKRES_" + code + L".XML", L"VDKLANG_" + code + L".XML"};
}
