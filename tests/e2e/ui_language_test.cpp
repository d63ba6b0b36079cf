// The machine policy's language decides which resource and language files the window library
// gets; an unknown or missing code leaves the choice to the thread's own language.
#include <windows.h>

#include <gtest/gtest.h>

#include "e2e/module_package.h"
#include "platform/vdk_library.h"

namespace kx::test {
namespace {

constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Policies\\BrelmTavro";
constexpr wchar_t kPolicyValue[] = L"FEATURE_TAVRO_MEETINGS_DESKTOP_LANGUAGE";

// Sets (or, for nullptr, removes) the policy value for the lifetime of the object.
class CLanguagePolicy {
 public:
  explicit CLanguagePolicy(const wchar_t* code) {
    HKEY key = nullptr;
    EXPECT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPolicyKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    if (code) {
      ::RegSetValueExW(key, kPolicyValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(code),
                       static_cast<DWORD>((wcslen(code) + 1) * sizeof(wchar_t)));
    } else {
      ::RegDeleteValueW(key, kPolicyValue);
    }
    ::RegCloseKey(key);
  }
  ~CLanguagePolicy() { ::RegDeleteKeyW(HKEY_LOCAL_MACHINE, kPolicyKey); }
};

struct LanguageCase {
  const char* name;
  const wchar_t* policy;
  const wchar_t* resourceXml;
  const wchar_t* languageXml;
};

class UiLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(UiLanguage, PolicyCodeNamesTheWindowLibraryFiles) {
  const LanguageCase& c = GetParam();
  CLanguagePolicy policy(c.policy);
  CModulePackage package({TraceLibrary::kNone, true});
  HMODULE module = package.Load();
  ASSERT_NE(module, nullptr);

  using GetApp = vdk::IVdkApp*(__cdecl*)(int);
  auto get = reinterpret_cast<GetApp>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"VDKDll64.dll"), "vdkGetApp20201108")));
  ASSERT_NE(get, nullptr);
  HMODULE resources = nullptr;
  wchar_t resourceXml[64] = {};
  wchar_t languageXml[64] = {};
  EXPECT_TRUE(get(0)->GetResourceModule(&resources, resourceXml, 64, languageXml, 64));
  EXPECT_STREQ(resourceXml, c.resourceXml);
  EXPECT_STREQ(languageXml, c.languageXml);
  ASSERT_TRUE(::FreeLibrary(module));
}

// The prefix's own user-interface language is English (United States).
INSTANTIATE_TEST_SUITE_P(
    Policy, UiLanguage,
    testing::Values(LanguageCase{"LowerCaseWithBlanks", L" de ", L"VDKRES_DE.XML", L"VDKLANG_DE.XML"},
                    LanguageCase{"SwedishLowerCase", L"sv", L"VDKRES_SV.XML", L"VDKLANG_SV.XML"},
                    LanguageCase{"SpanishSpainCode", L"SP", L"VDKRES_SP.XML", L"VDKLANG_SP.XML"},
                    LanguageCase{"UnknownCode", L"ZZ", L"VDKRES.XML", L"VDKLANG.XML"},
                    LanguageCase{"EmptyValue", L"", L"VDKRES.XML", L"VDKLANG.XML"},
                    LanguageCase{"NoValue", nullptr, L"VDKRES.XML", L"VDKLANG.XML"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx::test
