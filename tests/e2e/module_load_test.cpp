// Loading and freeing the built module, with and without its companions beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/module_package.h"
#include "platform/vdk_library.h"
#include "support/debug_output.h"
#include "support/fixtures.h"

namespace kx::test {
namespace {

constexpr char kAttachLine[] = "--> ZRTvf97624 kxSSO DllMain DLL_PROCESS_ATTACH \n";
constexpr char kAttachExit[] = "<-- ZRTvf97624 kxSSO DllMain DLL_PROCESS_ATTACH \n";
constexpr char kDetachLine[] = "--> ZRTvf97624 kxSSO DllMain DLL_PROCESS_DETACH \n";
constexpr int kCycles = 3;

// The window library's application object as the loaded module sees it.
vdk::IVdkApp* LoadedApp() {
  HMODULE vdk = ::GetModuleHandleW(L"VDKDll64.dll");
  using GetApp = vdk::IVdkApp*(__cdecl*)(int);
  auto get = reinterpret_cast<GetApp>(reinterpret_cast<void*>(::GetProcAddress(vdk, "vdkGetApp20201108")));
  return get ? get(0) : nullptr;
}

struct LoadCase {
  const char* name;
  PackageContents contents;
  const char* expectedTag;  // trace library's module tag; nullptr: lines go to the debugger
};

class ModuleLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(ModuleLoad, AttachAndDetachLinesOnEveryCycleAndTheModuleUnloads) {
  const LoadCase& c = GetParam();
  CModulePackage package(c.contents);
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    CTraceFile trace;
    CDebugOutputCapture debug;

    HMODULE module = package.Load();
    ASSERT_NE(module, nullptr) << "LoadLibraryExW failed: " << ::GetLastError();

    vdk::IVdkApp* app = LoadedApp();
    ASSERT_NE(app, nullptr);
    HMODULE resources = nullptr;
    ASSERT_TRUE(app->GetResourceModule(&resources, nullptr, 0, nullptr, 0));
    EXPECT_EQ(resources != nullptr, c.contents.resources);

    ASSERT_TRUE(::FreeLibrary(module));
    EXPECT_FALSE(IsModuleLoaded(package.ModulePath())) << "something kept the module loaded";
    EXPECT_FALSE(IsModuleLoaded(package.Folder() + L"VDKDll64.dll"));

    if (c.expectedTag) {
      std::vector<std::string> records = trace.Records();
      ASSERT_GE(records.size(), 4u);
      // The module's globals may trace before DllMain runs; the attach line comes with the tag.
      const std::string attach = std::string("2|") + c.expectedTag + "|" + kAttachLine;
      EXPECT_NE(std::find(records.begin(), records.end(), attach), records.end()) << records.front();
      EXPECT_TRUE(trace.Contains(kAttachExit));
      EXPECT_TRUE(trace.Contains(kDetachLine));
    } else {
      EXPECT_TRUE(trace.Records().empty());
      EXPECT_TRUE(debug.Contains(std::string("Trace lib invalid\n") + kAttachLine)) << debug.Text();
      EXPECT_TRUE(debug.Contains(std::string("Trace lib invalid\n") + kDetachLine));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Companions, ModuleLoad,
    testing::Values(LoadCase{"AllCompanions", {TraceLibrary::kFull, true}, "ROZ"},
                    LoadCase{"NoResourceModule", {TraceLibrary::kFull, false}, "ROZ"},
                    LoadCase{
                        "TraceLibraryWithPlainEntryOnly", {TraceLibrary::kPlainEntryOnly, true}, "(null)"},
                    LoadCase{"NoTraceLibrary", {TraceLibrary::kNone, true}, nullptr},
                    LoadCase{"NothingBeside", {TraceLibrary::kNone, false}, nullptr}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(ModuleLoadWithoutTraceLibrary, RetriesTheLibraryOnceOnTheFirstLine) {
  CModulePackage package({TraceLibrary::kNone, true});
  CDebugOutputCapture debug;
  HMODULE module = package.Load();
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(::FreeLibrary(module));
  // One load while the globals are made, one more on the first trace line, never again.
  EXPECT_EQ(debug.Count("ZRTvf70643 InitTVOTRACER:"), 2u) << debug.Text();
  EXPECT_EQ(debug.Count("ZRTvf70643 UninitTVOTRACER:"), 1u);
  EXPECT_EQ(debug.Count("TAVROLOGInitialize\n"), 2u);  // and "~TAVROLOGInitialize\n"
}

TEST(ModuleLoad, HandsTheWindowLibraryItsFrameColour) {
  CModulePackage package({TraceLibrary::kFull, true});
  HMODULE module = package.Load();
  ASSERT_NE(module, nullptr);
  DWORD color = 0;
  vdk::IVdkApp* app = LoadedApp();
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->GetProperty(vdk::kPropFrameColor, &color, sizeof(color)));
  EXPECT_EQ(color, 0xFF626262u);
  ASSERT_TRUE(::FreeLibrary(module));
}

}  // namespace
}  // namespace kx::test
