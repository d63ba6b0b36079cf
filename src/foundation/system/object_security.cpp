#include "foundation/system/object_security.h"

#include "foundation/system/token_user.h"
#include "platform/unique_resource.h"

namespace {

using kx::platform::CHandle;
using kx::platform::CLocalMem;

constexpr SECURITY_INFORMATION kDescriptorParts =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

constexpr GENERIC_MAPPING kFileMapping = {0x120089, 0x120116, 0x1200A0, 0x1F01FF};
constexpr GENERIC_MAPPING kKeyMapping = {0x20019, 0x20006, 0x20019, 0xF003F};

struct RootName {
  HKEY hRoot;
  const wchar_t* lpszName;
};
// The names the security functions give the registry roots.
const RootName kRootNames[] = {
    {HKEY_CLASSES_ROOT, L"CLASSES_ROOT"},
    {HKEY_CURRENT_USER, L"CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, L"MACHINE"},
    {HKEY_USERS, L"USERS"},
};

void EnableTakeOwnership() {
  CHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put())) return;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!::LookupPrivilegeValueW(nullptr, SE_TAKE_OWNERSHIP_NAME, &privileges.Privileges[0].Luid)) return;
  ::AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
}

bool IsKnownType(SE_OBJECT_TYPE type) { return type == SE_FILE_OBJECT || type == SE_REGISTRY_KEY; }

}  // namespace

CObjectSecurity::CObjectSecurity(HKEY hRoot, const wchar_t* lpszSubKey) {
  EnableTakeOwnership();
  if (!lpszSubKey) return;
  for (const RootName& root : kRootNames) {
    if (root.hRoot != hRoot) continue;
    m_objectType = SE_REGISTRY_KEY;
    m_strObjectName = std::wstring(root.lpszName) + L"\\" + std::wstring(lpszSubKey).substr(0, kMaxNameUnits);
    LoadSecurity();
    return;
  }
}

CObjectSecurity::CObjectSecurity(const wchar_t* lpszFilePath) {
  EnableTakeOwnership();
  if (!lpszFilePath) return;
  m_objectType = SE_FILE_OBJECT;
  m_strObjectName = std::wstring(lpszFilePath).substr(0, kMaxNameUnits);
  LoadSecurity();
}

CObjectSecurity::~CObjectSecurity() = default;

BOOL CObjectSecurity::LoadSecurity() {
  if (!IsKnownType(m_objectType)) return FALSE;
  m_dwLastError = ::GetNamedSecurityInfoW(m_strObjectName.c_str(), m_objectType, kDescriptorParts, nullptr,
                                          nullptr, nullptr, nullptr, m_pDescriptor.Put());
  // A failed read hands out nothing to free.
  if (m_dwLastError != ERROR_SUCCESS) m_pDescriptor.Release();
  return m_dwLastError == ERROR_SUCCESS;
}

BOOL CObjectSecurity::GrantWriteAccess() {
  return GrantAccess(m_objectType == SE_FILE_OBJECT ? FILE_GENERIC_WRITE : KEY_WRITE);
}

BOOL CObjectSecurity::GrantAccess(DWORD dwRights) {
  if (!m_pDescriptor) return FALSE;
  PACL pDacl = GetDacl();
  CHandle token;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return FALSE;
  DWORD dwError = 0;
  auto user = kx::system::ReadTokenUser(token.Get(), &dwError);
  if (!user) return FALSE;

  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = dwRights;
  access.grfAccessMode = GRANT_ACCESS;
  access.grfInheritance = NO_INHERITANCE;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_USER;
  access.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid);
  PACL pNewDacl = nullptr;
  if (::SetEntriesInAclW(1, &access, pDacl, &pNewDacl) != ERROR_SUCCESS) return FALSE;
  CLocalMem newDacl(pNewDacl);
  return ::SetNamedSecurityInfoW(m_strObjectName.data(), m_objectType, DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, pNewDacl, nullptr) == ERROR_SUCCESS;
}

BOOL CObjectSecurity::HasAccess(DWORD dwDesired) {
  if (!m_pDescriptor) return FALSE;
  GENERIC_MAPPING mapping = m_objectType == SE_FILE_OBJECT ? kFileMapping : kKeyMapping;
  ::MapGenericMask(&dwDesired, &mapping);
  CHandle processToken;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, processToken.Put()))
    return FALSE;
  CHandle token;
  if (!::DuplicateToken(processToken.Get(), SecurityImpersonation, token.Put())) return FALSE;
  PRIVILEGE_SET privileges{};
  DWORD cbPrivileges = sizeof(privileges);
  DWORD dwGranted = 0;
  BOOL bStatus = FALSE;
  if (!::AccessCheck(m_pDescriptor.Get(), token.Get(), dwDesired, &mapping, &privileges, &cbPrivileges,
                     &dwGranted, &bStatus)) {
    return FALSE;
  }
  return bStatus;
}

PACL CObjectSecurity::GetDacl() const {
  if (!m_pDescriptor) return nullptr;
  BOOL bPresent = FALSE;
  BOOL bDefaulted = FALSE;
  PACL pDacl = nullptr;
  if (!::GetSecurityDescriptorDacl(m_pDescriptor.Get(), &bPresent, &pDacl, &bDefaulted) || !bPresent)
    return nullptr;
  return pDacl;
}

DWORD CObjectSecurity::WriteDacl() {
  if (!IsKnownType(m_objectType)) return ERROR_INVALID_PARAMETER;
  // Without a descriptor read there is no DACL to write: a NULL one would open the object to all.
  if (!m_pDescriptor) return m_dwLastError != ERROR_SUCCESS ? m_dwLastError : ERROR_INVALID_DATA;
  return ::SetNamedSecurityInfoW(m_strObjectName.data(), m_objectType, DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, GetDacl(), nullptr);
}
