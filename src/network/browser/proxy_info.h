// CProxyInfo: which browser handles http links by default, and the proxy settings that the
// browsers hold. A short-lived local object of the function that asks: nothing is cached between
// objects, so each question reads the registry and the files anew. An object belongs to the
// calling thread; the operations are reentrant.
//
// Every operation reports failure by FALSE (or NULL) and never raises for a damaged registry or
// file. A failed read leaves the fields that it would have set unchanged, except
// m_strBrowserVersion, which GetDefaultBrowser empties before it looks up the version.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/text/string_ex.h"
#include "network/browser/owned_file.h"

// Browser codes of m_nBrowserType, tested in this order against the lower-case executable path.
namespace kx::network {
inline constexpr int kBrowserUnknown = 0;
inline constexpr int kBrowserInternetExplorer = 1;  // "iexplore.exe"
inline constexpr int kBrowserFirefox = 2;           // "firefox.exe"
inline constexpr int kBrowserChrome = 3;            // "chrome.exe"
inline constexpr int kBrowserSafari = 4;            // "safari.exe"
}  // namespace kx::network

class CProxyInfo {
 public:
  // Key identifiers of the first GetKey form besides node offsets (128 and above). 3, the
  // current user, and every other value below 128 are refused.
  static constexpr UINT kRegKeyUsers = 1;
  static constexpr UINT kRegKeyCommon = 2;
  static constexpr UINT kRegKeyPrivateArenas = 4;
  static constexpr UINT kRegKeyRoot = 32;
  static constexpr UINT kRegKeyVersionRegistry = 33;
  static constexpr UINT kRegKeyFirstOffset = 128;

  CProxyInfo();
  CProxyInfo(const CProxyInfo&) = delete;
  CProxyInfo& operator=(const CProxyInfo&) = delete;
  // Closes an open registry file.
  virtual ~CProxyInfo();

  // Detects the http handler into m_nBrowserType, m_strBrowserPath and m_strBrowserVersion: the
  // user's choice on Vista or later when its program has a command key, else
  // "http\shell\open\command"; the command's executable (up to its last ".exe") as a lower-case
  // long path. TRUE only for one of the four known browsers; otherwise m_nBrowserType keeps its
  // value.
  BOOL GetDefaultBrowser();
  // The same; on TRUE copies the three fields into the out-parameters, on FALSE leaves them as
  // they are.
  BOOL GetDefaultBrowser(int& nType, CStringEx& strPath, CStringEx& strVersion);
  // "a.b.c.d" of the file's fixed version information. FALSE for NULL or a file without one.
  static BOOL GetFileVersionString(const wchar_t* lpszPath, CStringEx& strVersion);

  // Reports nothing: FALSE, and the out-parameters stay as they are. The HTTP request objects
  // therefore always use the system's proxy settings.
  BOOL GetProxyInfo(CStringEx& strAutoConfigUrl, CStringEx& strProxy, CStringEx& strByPass,
                    int& nBrowserType);
  int GetProxyType() const { return m_nProxyType; }

  // The current user's Internet Explorer proxy settings into m_nProxyType, m_strProxy, m_strByPass
  // and m_strAutoConfigUrl. TRUE when one of the three texts is not empty.
  BOOL GetIEProxyInfo();
  // Firefox's proxy settings from its preference file (m_nBrowserType must be 2). FALSE when the
  // file's path cannot be made; otherwise TRUE, whatever the file holds.
  BOOL GetNSProxyInfo();
  // The path of Firefox's preference file: the first profile of "firefox\profiles.ini" in
  // GetMozillaFolder, joined with "prefs.js". FALSE unless m_nBrowserType is 2.
  BOOL GetMozillaProfile(CStringEx& strPath);
  // The user's application-data folder (else the Windows folder), with "Mozilla" appended when
  // m_nBrowserType is 2 and then "registry.dat" when bWithRegistryFile. FALSE when neither folder
  // can be had.
  BOOL GetMozillaFolder(CStringEx& strFolder, BOOL bWithRegistryFile);

  // Opens a Netscape registry file and finds its four standard keys; the file stays open until
  // the object is destroyed or another file is opened. FALSE, and no file open, for NULL, a file
  // that does not open, a wrong magic, a major version of 2 or more, or a missing standard key.
  BOOL OpenRegFile(const wchar_t* lpszPath);
  // The sub-key of that name directly below rootKey (see the identifiers above); one level only.
  BOOL GetKey(UINT rootKey, const char* lpszName, UINT& nKey);
  // The text entry of that name of the key at offset nKey (no translation). FALSE for a missing
  // entry, an entry that is not text, and a value whose length is 0 or above 2048 bytes; a value
  // that cannot be read empties strValue.
  BOOL GetKey(UINT nKey, const char* lpszName, CStringEx& strValue);

  // A new[] block with the text in the system ANSI code page, NULL for NULL; the caller frees it
  // with delete[].
  static char* WideToAnsi(const wchar_t* lpszText);

  // The results of the readers above.
  CStringEx m_strProxy;           // scheme=host:port entries separated by ";"
  CStringEx m_strByPass;          // the proxy bypass list
  CStringEx m_strBrowserPath;     // the default browser's executable, a lower-case long path
  CStringEx m_strBrowserVersion;  // its file version, four numbers joined by periods
  CStringEx m_strAutoConfigUrl;   // the proxy auto-configuration URL
  // 0 when nothing was read; 1 for a proxy enabled in the Internet Explorer settings or a manual
  // Firefox configuration; else Firefox's "network.proxy.type" as read, 5 when it is missing.
  int m_nProxyType = 0;
  int m_nBrowserType = kx::network::kBrowserUnknown;

 private:
  // The 16-byte header of a Netscape registry file as read.
  struct RegFileHeader {
    uint32_t magic = 0;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint32_t availableSize = 0;
    uint32_t rootOffset = 0;
  };

  void CloseRegFile() noexcept;
  // The node offset that a key identifier stands for; 0 for a refused identifier.
  uint32_t TranslateKey(UINT rootKey) const noexcept;

  kx::network::CFilePtr m_pRegFile;
  int64_t m_nRegFileLength = 0;
  RegFileHeader m_header;
  uint32_t m_nUsersKey = 0;
  uint32_t m_nCommonKey = 0;
  uint32_t m_nVersionRegistryKey = 0;
  uint32_t m_nPrivateArenasKey = 0;
};
