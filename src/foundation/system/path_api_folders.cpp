// CPathApi: the folders of the system, the user and the suite.
#include <windows.h>
// The shell declarations need the base types first.
#include <shlobj.h>

#include <cwchar>
#include <string>

#include "foundation/system/path_api.h"
#include "foundation/system/registry.h"
#include "platform/module.h"

namespace {

constexpr wchar_t kPluginsKey[] = L"SOFTWARE\\Tavro\\Plugins";
// The suite's registered local server, whose folder is the suite's folder when no path is stored.
constexpr wchar_t kLocalServerKey[] =
    L"Wow6432Node\\CLSID\\{A12A21B3-CFDA-497E-98C0-CE60D4D108C8}\\LocalServer32";

bool CreateFolder(const std::wstring& strFolder) {
  return ::CreateDirectoryW(strFolder.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

BOOL WindowsFolderWith(const wchar_t* lpszPart, CStringEx& strPath) {
  wchar_t szFolder[MAX_PATH] = {};
  UINT nUnits = ::GetWindowsDirectoryW(szFolder, MAX_PATH);
  if (nUnits == 0 || nUnits >= MAX_PATH) return FALSE;
  strPath = szFolder;
  CStringEx::PathAppend(strPath, lpszPart);
  return TRUE;
}

}  // namespace

int CPathApi::GetUserPluginsPath(const wchar_t* lpszFile, wchar_t* lpszOut, int nUnits) {
  if (!lpszFile || !lpszOut || nUnits <= 0) return 0;
  lpszOut[0] = L'\0';
  CStringEx strFolder;
  if (!GetAppDataPath(strFolder) || strFolder.GetLength() == 0) return 0;
  CStringEx::PathAppend(strFolder, L"Tavro");
  CreateFolder(strFolder.GetString());
  CStringEx::PathAppend(strFolder, L"Plugins");
  ::OutputDebugStringW(strFolder.GetString());
  CreateFolder(strFolder.GetString());

  const int nFolderLength = strFolder.GetLength();
  CStringEx strPath = strFolder;
  CStringEx::PathAppend(strPath, lpszFile);
  if (strPath.GetLength() >= nUnits) return 0;
  std::wmemcpy(lpszOut, strPath.GetString(), static_cast<size_t>(strPath.GetLength()) + 1);
  return nFolderLength;
}

void CPathApi::GetResFilePath(HMODULE hModule, const wchar_t* lpszFile, CStringEx& strPath) {
  if (!lpszFile) {
    ::OutputDebugStringW(L"\nCPathApi::GetResFilePath: Invalid Input!\n");
    return;
  }
  strPath = kx::platform::ModuleFolder(hModule).c_str();
  CStringEx::PathAppend(strPath, lpszFile);
}

BOOL CPathApi::GetKXRootPath(CStringEx& strPath) {
  CStringEx strFound;
  if (!GetRegString(HKEY_LOCAL_MACHINE, kPluginsKey, L"Path", strFound, KEY_WOW64_32KEY) ||
      strFound.GetLength() == 0) {
    GetRegString(HKEY_CURRENT_USER, kPluginsKey, L"Path", strFound, 0);
  }
  if (strFound.GetLength() == 0) {
    ::OutputDebugStringW(L"CPathApi::GetKXRootPath, This case shouldn't be excuted!");
    if (GetRegString(HKEY_CLASSES_ROOT, kLocalServerKey, L"", strFound, 0)) {
      strFound.TrimLeft(L'"');
      strFound.TrimRight(L'"');
      RemoveFileSpec(strFound);
    }
  }
  strPath = strFound;
  return strPath.GetLength() > 0;
}

BOOL CPathApi::CreateDirectoryTree(wchar_t* lpszPath, int nUnits) {
  if (!lpszPath || nUnits <= 0) return FALSE;
  std::wstring strPath(lpszPath, wcsnlen(lpszPath, static_cast<size_t>(nUnits)));
  if (strPath.empty() || strPath.size() >= static_cast<size_t>(nUnits)) return FALSE;
  if (strPath.back() != L'\\') {
    if (strPath.size() + 1 >= static_cast<size_t>(nUnits)) return FALSE;
    strPath += L'\\';
    std::wmemcpy(lpszPath, strPath.c_str(), strPath.size() + 1);
  }
  if (IsDirectory(strPath.c_str())) return TRUE;

  // Skip what cannot be created: the drive ("C:\") or the server and share ("\\server\share\").
  size_t start = 0;
  if (strPath.size() >= 3 && strPath[1] == L':' && strPath[2] == L'\\') {
    start = 3;
  } else if (strPath.rfind(L"\\\\", 0) == 0) {
    size_t share = strPath.find(L'\\', 2);
    start = share == std::wstring::npos ? std::wstring::npos : strPath.find(L'\\', share + 1);
    if (start != std::wstring::npos) ++start;
  } else if (strPath[0] == L'\\') {
    start = 1;
  }
  if (start == std::wstring::npos || start >= strPath.size()) return FALSE;
  for (size_t slash = strPath.find(L'\\', start); slash != std::wstring::npos;
       slash = strPath.find(L'\\', slash + 1)) {
    if (!CreateFolder(strPath.substr(0, slash))) return FALSE;
  }
  return IsDirectory(strPath.c_str());
}

BOOL CPathApi::GetAppDataPath(CStringEx& strPath) {
  wchar_t szFolder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szFolder))) return FALSE;
  strPath = szFolder;
  return TRUE;
}

void CPathApi::GetSystemPath(CStringEx& strPath) {
  wchar_t szFolder[MAX_PATH] = {};
  UINT nUnits = ::GetSystemDirectoryW(szFolder, MAX_PATH);
  strPath = nUnits < MAX_PATH ? szFolder : L"";
}

BOOL CPathApi::GetWindowsTempPath(CStringEx& strPath) { return WindowsFolderWith(L"Temp", strPath); }

BOOL CPathApi::GetDownloadedProgramFilesPath(CStringEx& strPath) {
  return WindowsFolderWith(L"Downloaded Program Files", strPath);
}

BOOL CPathApi::GetProgramDataPath(CStringEx& strPath) {
  if (!IsVistaOrLater()) return FALSE;
  wchar_t szFolder[MAX_PATH] = {};
  UINT nUnits = ::GetWindowsDirectoryW(szFolder, MAX_PATH);
  if (nUnits == 0 || nUnits >= MAX_PATH) return FALSE;
  strPath = szFolder;
  RemoveFileSpec(strPath);
  CStringEx::PathAppend(strPath, L"ProgramData");
  return TRUE;
}

BOOL CPathApi::IsVistaOrLater() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!::GetVersionExW(&info)) return FALSE;
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6;
}

BOOL CPathApi::IsMsiInstallLM() {
  return GetRegDWORD(HKEY_LOCAL_MACHINE, kPluginsKey, L"msitype", nullptr, KEY_WOW64_32KEY);
}
