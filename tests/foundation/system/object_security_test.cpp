#include "foundation/system/object_security.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/unique_resource.h"
#include "registry_fixture.h"
#include "support/fixtures.h"

namespace {

using kx::platform::CHandle;
using kx::test::CTempDir;
using kx::test::CTestKey;

std::vector<BYTE> ProcessUserSid() {
  CHandle token;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put());
  BYTE buffer[1024] = {};
  DWORD bytes = 0;
  ::GetTokenInformation(token.Get(), TokenUser, buffer, sizeof(buffer), &bytes);
  PSID sid = reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid;
  const BYTE* begin = static_cast<const BYTE*>(sid);
  return std::vector<BYTE>(begin, begin + ::GetLengthSid(sid));
}

// The rights that allowed entries of the DACL give to the SID.
DWORD AllowedRights(PACL dacl, const std::vector<BYTE>& sid) {
  DWORD rights = 0;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!::GetAce(dacl, i, &ace)) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    if (::EqualSid(&allowed->SidStart, const_cast<BYTE*>(sid.data()))) rights |= allowed->Mask;
  }
  return rights;
}

// Gives the object a DACL of one entry: the process user with exactly these rights.
void AllowOnly(std::wstring name, SE_OBJECT_TYPE type, DWORD rights) {
  std::vector<BYTE> sid = ProcessUserSid();
  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = rights;
  access.grfAccessMode = SET_ACCESS;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_USER;
  access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid.data());
  PACL acl = nullptr;
  ASSERT_EQ(::SetEntriesInAclW(1, &access, nullptr, &acl), 0u);
  kx::platform::CLocalMem owner(acl);
  ASSERT_EQ(::SetNamedSecurityInfoW(name.data(), type,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, acl, nullptr),
            0u);
}

TEST(ObjectSecurity, WriteAccessIsGrantedToTheProcessUserOnAKey) {
  CTestKey key(HKEY_CURRENT_USER, L"SOFTWARE\\Tavro\\Plugins");
  key.SetRaw(L"v", REG_DWORD, "\0\0\0\0", 4);
  const std::wstring expectedName = L"CURRENT_USER\\" + key.Path();
  constexpr DWORD kWriteOnly = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
  AllowOnly(expectedName, SE_REGISTRY_KEY, KEY_ALL_ACCESS & ~kWriteOnly);
  {
    CObjectSecurity security(HKEY_CURRENT_USER, key.c_str());
    EXPECT_EQ(security.LastError(), 0u);
    EXPECT_EQ(security.ObjectType(), SE_REGISTRY_KEY);
    EXPECT_EQ(security.ObjectName(), expectedName);
    EXPECT_TRUE(security.HasAccess(KEY_READ));
    EXPECT_EQ(AllowedRights(security.GetDacl(), ProcessUserSid()) & kWriteOnly, 0u);
    EXPECT_EQ(security.WriteDacl(), 0u);  // the DACL as read, unchanged
    ASSERT_TRUE(security.GrantWriteAccess());
  }
  CObjectSecurity reread(HKEY_CURRENT_USER, key.c_str());
  ASSERT_NE(reread.GetDacl(), nullptr);
  EXPECT_EQ(AllowedRights(reread.GetDacl(), ProcessUserSid()) & kWriteOnly, kWriteOnly);
}

TEST(ObjectSecurity, FilesAreReadAndGrantedToo) {
  CTempDir dir;
  const std::wstring path = dir.File(L"secured.txt");
  CHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(file);
  file.Reset();
  constexpr DWORD kReadOnly = FILE_READ_DATA | FILE_READ_EA;
  AllowOnly(path, SE_FILE_OBJECT, FILE_ALL_ACCESS & ~kReadOnly);
  CObjectSecurity security(path.c_str());
  EXPECT_EQ(security.ObjectType(), SE_FILE_OBJECT);
  EXPECT_EQ(security.LastError(), 0u);
  ASSERT_NE(security.GetDacl(), nullptr);
  const bool restricted = (AllowedRights(security.GetDacl(), ProcessUserSid()) & kReadOnly) == 0;
  ASSERT_TRUE(security.GrantAccess(FILE_GENERIC_READ));
  if (!restricted) GTEST_SKIP() << "this file system keeps no DACL of its own; the grant cannot be seen";
  CObjectSecurity reread(path.c_str());
  EXPECT_EQ(AllowedRights(reread.GetDacl(), ProcessUserSid()) & kReadOnly, kReadOnly);
}

// An object without a descriptor answers every question with a failure, and never writes a DACL.
TEST(ObjectSecurity, ObjectsWithoutADescriptorRefuseEverything) {
  CTestKey missing(HKEY_CURRENT_USER, L"SOFTWARE\\Tavro\\Plugins");
  CObjectSecurity otherRoot(HKEY_CURRENT_CONFIG, L"Software");
  CObjectSecurity nullFile(static_cast<const wchar_t*>(nullptr));
  CObjectSecurity missingKey(HKEY_CURRENT_USER, missing.c_str());
  EXPECT_NE(missingKey.LastError(), 0u);
  for (CObjectSecurity* security : {&otherRoot, &nullFile, &missingKey}) {
    EXPECT_EQ(security->GetDacl(), nullptr);
    EXPECT_FALSE(security->GrantWriteAccess());
    EXPECT_FALSE(security->HasAccess(KEY_READ));
    EXPECT_NE(security->WriteDacl(), 0u);
  }
  EXPECT_FALSE(otherRoot.LoadSecurity());
  EXPECT_EQ(otherRoot.ObjectName(), L"");
  EXPECT_FALSE(missing.Exists());
}

}  // namespace
