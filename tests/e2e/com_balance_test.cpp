// The module opens a COM apartment on the thread that loads it and closes only that one.
#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <thread>

#include "e2e/module_package.h"

namespace kx::test {
namespace {

// S_OK when the calling thread had no apartment (the probe's own is closed again).
HRESULT ProbeApartment() {
  HRESULT hr = ::CoInitialize(nullptr);
  if (SUCCEEDED(hr)) ::CoUninitialize();
  return hr;
}

TEST(ModuleCom, LoadAndFreeOnOneThreadLeaveItsApartmentAsItWas) {
  CModulePackage package({TraceLibrary::kNone, true});
  std::thread([&] {
    HMODULE module = package.Load();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(ProbeApartment(), S_FALSE) << "attach opens an apartment on the loading thread";
    ASSERT_TRUE(::FreeLibrary(module));
    EXPECT_EQ(ProbeApartment(), S_OK) << "detach closes it again";
  }).join();
}

TEST(ModuleCom, FreeOnAnotherThreadDoesNotCloseThatThreadsApartment) {
  CModulePackage package({TraceLibrary::kNone, true});
  HMODULE module = nullptr;
  std::thread([&] { module = package.Load(); }).join();
  ASSERT_NE(module, nullptr);
  std::thread([&] {
    ASSERT_EQ(::CoInitialize(nullptr), S_OK);
    ASSERT_TRUE(::FreeLibrary(module));
    EXPECT_EQ(ProbeApartment(), S_FALSE) << "this thread's own apartment must still be open";
    ::CoUninitialize();
  }).join();
}

}  // namespace
}  // namespace kx::test
