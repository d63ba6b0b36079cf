#include "foundation/system/user_context.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/system/call_process.h"
#include "foundation/system/dll_handle.h"
#include "foundation/system/registry.h"
#include "platform/module.h"
#include "platform/unique_resource.h"
#include "registry_fixture.h"
#include "support/debug_output.h"

namespace {

using kx::test::CSavedValue;
using kx::test::CTestKey;

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";

std::wstring ProcessUser() {
  wchar_t name[260] = {};
  DWORD units = 260;
  ::GetUserNameW(name, &units);
  return name;
}

TEST(UserContext, ThisSystemIsVistaOrLater) {
  EXPECT_EQ(GetOSVersion(), kx::system::kOsVistaOrLater);
  EXPECT_TRUE(Is64BitSystem());
}

// A test program belongs to the interactive logon, so HKEY_CURRENT_USER stays the process's own.
TEST(UserContext, AnInteractiveProcessKeepsItsOwnCurrentUserHive) {
  ASSERT_TRUE(IsInteractiveProcess());
  EXPECT_EQ(GetUserRootKey(), HKEY_CURRENT_USER);
  CTestKey key(HKEY_CURRENT_USER, kPluginsKey);
  const wchar_t text[] = L"seen through the redirected root";
  key.SetRaw(L"v", REG_SZ, text, sizeof(text));
  CStringEx value;
  ASSERT_TRUE(GetRegString(HKEY_CURRENT_USER, key.c_str(), L"v", value, 0));
  EXPECT_STREQ(value.GetString(), text);
}

TEST(UserContext, TheConsoleUsersTokenIsFoundOnceAndKept) {
  HANDLE token = GetCurrentLogonUserToken();
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(GetCurrentLogonUserToken(), token);
  CStringEx tokenSid;
  CStringEx processSid;
  ASSERT_TRUE(CKXCallProcess::GetTokenSID(token, tokenSid));
  ASSERT_TRUE(CKXCallProcess::GetProcessSID(::GetCurrentProcess(), processSid));
  EXPECT_EQ(tokenSid, processSid);
}

TEST(UserContext, TheSessionUserIsTheProcessUser) {
  CStringEx name = GetCurrentUserName();
  EXPECT_STREQ(name.GetString(), ProcessUser().c_str());
}

TEST(UserContext, SystemLibrariesComeFromTheSystemFolderOnly) {
  kx::platform::CModuleHandle kernel(LoadSystemLibrary(L"kernel32.dll"));
  ASSERT_TRUE(kernel);
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  std::wstring path = kx::platform::ModuleFilePath(kernel.Get());
  EXPECT_EQ(::CompareStringOrdinal(path.c_str(), static_cast<int>(std::wcslen(system)), system, -1, TRUE),
            CSTR_EQUAL);
  // The test trace library sits beside the test program, not in the system folder.
  EXPECT_EQ(LoadSystemLibrary(L"tvotraceX64.dll"), nullptr);
  EXPECT_EQ(CKXCallProcess::LoadSystemLibrary(L"tvotraceX64.dll"), nullptr);
  EXPECT_EQ(LoadSystemLibrary(nullptr), nullptr);
  kx::platform::CModuleHandle plain(CKXCallProcess::LoadSystemLibrary(L"version.dll"));
  EXPECT_TRUE(plain);
  EXPECT_TRUE(UserenvLibrary());
  EXPECT_TRUE(PsapiLibrary());
  EXPECT_TRUE(Advapi32Library());
  EXPECT_EQ(&UserenvLibrary(), &UserenvLibrary());
}

TEST(UserContext, MsiInstallReadsTheMachineValueFirst) {
  CSavedValue machine(HKEY_LOCAL_MACHINE, kPluginsKey, L"msitype", KEY_WOW64_32KEY);
  CSavedValue user(HKEY_CURRENT_USER, kPluginsKey, L"msitype");
  struct Row {
    int machine;  // -1: absent
    int user;
    BOOL expected;
  };
  const Row rows[] = {{-1, -1, FALSE}, {1, -1, TRUE}, {2, -1, TRUE}, {3, -1, FALSE},
                      {-1, 2, TRUE},   {0, 2, FALSE}, {-1, 0, FALSE}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "machine " << row.machine << ", user " << row.user);
    row.machine < 0 ? machine.Remove() : machine.SetDword(static_cast<DWORD>(row.machine));
    row.user < 0 ? user.Remove() : user.SetDword(static_cast<DWORD>(row.user));
    EXPECT_EQ(IsMsiInstall(), row.expected);
  }
}

}  // namespace
