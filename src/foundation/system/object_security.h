// Reads and changes the access rights of one registry key or file. A stack object of its caller,
// used on one thread.
#pragma once

#include <windows.h>

#include <aclapi.h>

#include <string>

#include "platform/unique_resource.h"

class CObjectSecurity {
 public:
  // A key under HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_USERS (not
  // redirected); another root leaves the object empty. Enables SeTakeOwnershipPrivilege in the
  // process token when it can, then reads the descriptor.
  CObjectSecurity(HKEY hRoot, const wchar_t* lpszSubKey);
  // A file; a NULL path leaves the object empty.
  explicit CObjectSecurity(const wchar_t* lpszFilePath);
  CObjectSecurity(const CObjectSecurity&) = delete;
  CObjectSecurity& operator=(const CObjectSecurity&) = delete;
  ~CObjectSecurity();

  // Reads owner, group and DACL of the object; TRUE on success. LastError() keeps the system result.
  BOOL LoadSecurity();
  // GrantAccess with the generic write rights of a file or a key.
  BOOL GrantWriteAccess();
  // Merges an entry granting dwRights to the process user into the DACL and writes it to the object.
  BOOL GrantAccess(DWORD dwRights);
  // Runs the system access check of the process token against the descriptor read.
  BOOL HasAccess(DWORD dwDesired);
  // The descriptor's DACL; NULL when there is none. Valid while the object lives.
  PACL GetDacl() const;
  // Writes the descriptor's own DACL back; the system result (0 on success).
  DWORD WriteDacl();

  DWORD LastError() const noexcept { return m_dwLastError; }
  SE_OBJECT_TYPE ObjectType() const noexcept { return m_objectType; }
  const std::wstring& ObjectName() const noexcept { return m_strObjectName; }

 private:
  static constexpr size_t kMaxNameUnits = 256;

  // Allocated by the system with LocalAlloc.
  kx::platform::CLocalMem m_pDescriptor;
  SE_OBJECT_TYPE m_objectType = SE_UNKNOWN_OBJECT_TYPE;
  DWORD m_dwLastError = 0;
  // A file path, or "CURRENT_USER\subkey" and the like for keys.
  std::wstring m_strObjectName;
};
