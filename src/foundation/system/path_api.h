// The folders the module works with. Stateless static operations; any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

class CPathApi {
 public:
  virtual ~CPathApi() = default;

  // Writes "<application data>\Tavro\Plugins\" + lpszFile into lpszOut (nUnits characters),
  // creating both folders, and returns the length of the folder text before that last backslash.
  // 0 when an argument is NULL, the folder is unknown or the result does not fit.
  static int GetUserPluginsPath(const wchar_t* lpszFile, wchar_t* lpszOut, int nUnits);
  // The module's folder joined with lpszFile; a NULL file leaves strPath unchanged.
  static void GetResFilePath(HMODULE hModule, const wchar_t* lpszFile, CStringEx& strPath);
  // The plug-in folder from the registry, else the folder of the suite's registered local server.
  // FALSE when neither gives a path.
  static BOOL GetKXRootPath(CStringEx& strPath);
  // Makes sure the folder path in lpszPath (nUnits characters) ends with a backslash and exists,
  // creating each missing folder from the drive down. FALSE when the path has no folder part.
  static BOOL CreateDirectoryTree(wchar_t* lpszPath, int nUnits);
  static BOOL GetAppDataPath(CStringEx& strPath);
  static void GetSystemPath(CStringEx& strPath);
  static BOOL GetWindowsTempPath(CStringEx& strPath);
  static BOOL GetDownloadedProgramFilesPath(CStringEx& strPath);
  // The Windows folder's parent + "ProgramData", on Windows Vista or later only.
  static BOOL GetProgramDataPath(CStringEx& strPath);
  static BOOL IsVistaOrLater();
  // TRUE when the path (a trailing backslash allowed) names an existing folder.
  static BOOL IsDirectory(const wchar_t* lpszPath);
  // TRUE when a file can be created in the folder; the test file is removed again.
  static BOOL IsFolderWritable(const wchar_t* lpszFolder);
  // TRUE when the DWORD "msitype" under "SOFTWARE\Tavro\Plugins" of HKEY_LOCAL_MACHINE (32-bit
  // view) exists, whatever its value.
  static BOOL IsMsiInstallLM();
  // Removes the last path element in place.
  static void RemoveFileSpec(CStringEx& strPath);
};
