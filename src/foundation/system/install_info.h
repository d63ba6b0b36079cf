// What the module knows about the installed plug-in suite and its environment: the plug-in folder,
// its install information file KX.xml, the build number, the debug switch and the product
// language. Static operations without state; any thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/text/string_ex.h"

class KXCommonClass {
 public:
  // "Path" under "SOFTWARE\Tavro\Plugins" (machine, 32-bit view; then the current user) into a
  // buffer of nUnits characters. TRUE when one of the reads succeeded.
  static BOOL GetPluginsPath(wchar_t* lpszBuffer, int nUnits);
  // The text of KX/VersionInfo/CurrentVersion in the plug-in folder's KX.xml. FALSE when there is
  // no folder, no file, no parse or no such node.
  static BOOL GetVersionFromKXXml(CStringEx& strVersion);
  // The first non-empty of: KX.xml, "BuildNumber" of the current user, "BuildNumber" of the
  // machine (32-bit view). FALSE (and an empty text) when all are empty.
  static BOOL GetBuildNumber(CStringEx& strBuild);
  // TRUE when the environment variable KXDebugMode starts with '1'. Read on every call.
  static BOOL IsKXDebugMode();
  // A REG_SZ value under the machine policy key "SOFTWARE\Policies\BrelmTavro": default view,
  // then 32-bit, then 64-bit; the first successful read counts. Empty on FALSE.
  static BOOL GetPolicyValue(const wchar_t* lpszName, CStringEx& strValue);
  // The language code forced by machine policy, as written there (one of the 20 codes of
  // ui_language.h, blanks trimmed), or an empty text.
  static CStringEx GetPolicyLanguage();
  // "Path" under "SOFTWARE\Tavro\Morvane" when it names an existing folder, else empty.
  static CStringEx GetAppInstallPath();
  // Writes "Path" under the machine's "SOFTWARE\Tavro\Plugins" (32-bit view, else default view).
  static BOOL SetPluginsPath(const wchar_t* lpszPath);
  // Records strBuild as the current version in KX.xml and appends it to the update history.
  static BOOL WriteKXXml(const CStringEx& strBuild);
  // The policy language, else the installed one; upper case, blanks trimmed.
  static CStringEx GetProductLanguage();
  // The language of the installed product ("EN" when unknown). *pbIsCanadianEnglish (may be NULL)
  // tells whether it is English (Canada).
  static CStringEx GetInstalledLanguage(BOOL* pbIsCanadianEnglish);
  // The locale name ("en_US" and the like) of GetProductLanguage; "en_US" for codes without one.
  static CStringEx GetProductLocale();
  // "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{...}" of the installed product of the
  // suite's upgrade code, or empty.
  static CStringEx GetInstallProductKey();
  // The registry form of a GUID from the installer's packed form; FALSE unless 32 characters.
  static BOOL PackedGuidToGuid(const CStringEx& strPacked, CStringEx& strGuid);
  // The current UTC time as "YYYY-MM-DD hh:mm:ssZ".
  static void GetUtcTimeText(CStringEx& strText);
  // Reads "a.b.c.d"; TRUE when all four numbers were read. Any pointer may be NULL.
  static BOOL ParseVersion(std::wstring strText, UINT* pA, UINT* pB, UINT* pC, UINT* pD);
  // TRUE when the path already ends with a backslash; otherwise appends one and returns FALSE.
  static BOOL EnsureTrailingBackslash(CStringEx& strPath);
  static void AppendPathPart(CStringEx& strPath, const wchar_t* lpszPart);
  static void JoinPath(CStringEx& strOut, const CStringEx& strBase, const wchar_t* lpszPart);
  // Appends the pieces between the separators, the last piece always included. An empty separator
  // gives the whole text as one piece.
  static void SplitText(std::wstring strText, std::wstring strSeparator,
                        std::vector<std::wstring>& vecPieces);
};
