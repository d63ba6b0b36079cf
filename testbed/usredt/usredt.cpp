// The smallest working certificate-error module kxusredt64.dll. It remembers the certificates
// that the user accepted per server ("host:port") under the testbed's registry key, and answers
// the request objects from there:
//
//   HKCU\Software\Tavro\Testbed\kxusredt
//     Trusted\<host:port>   REG_DWORD  security flags to add for that server
//     HookCount             REG_DWORD  installs minus removals of the dialog hook
//     HookModule            REG_SZ     the module path given by the last install
//     HideOkButton          REG_DWORD  the last hideInternetErrDlgProcOKBtn argument
//     HandledErrors         REG_DWORD  how many errors HandleCaError was asked about
//
// Certificate errors it handles: unknown or untrusted authority, wrong name, expired; a revoked
// certificate cannot be accepted.
#include <windows.h>

#include <wininet.h>

#include <string>

namespace {

constexpr wchar_t kKey[] = L"Software\\Tavro\\Testbed\\kxusredt";
constexpr wchar_t kTrustedKey[] = L"Software\\Tavro\\Testbed\\kxusredt\\Trusted";

DWORD ReadDword(const wchar_t* key, const wchar_t* name, DWORD fallback) {
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS) {
    return fallback;
  }
  return value;
}

void WriteDword(const wchar_t* key, const wchar_t* name, DWORD value) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof(value));
}

// "host:port" of the request's URL; empty when it cannot be read.
std::wstring ServerOf(HINTERNET request) {
  wchar_t url[INTERNET_MAX_URL_LENGTH] = {};
  DWORD size = sizeof(url);
  if (!request || !::InternetQueryOptionW(request, INTERNET_OPTION_URL, url, &size)) return {};
  wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH] = {};
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = INTERNET_MAX_HOST_NAME_LENGTH;
  if (!::InternetCrackUrlW(url, 0, 0, &parts)) return {};
  return std::wstring(host) + L":" + std::to_wstring(parts.nPort);
}

bool IsCertError(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
      return true;
    default:
      return false;
  }
}

bool Trusted(HINTERNET request, DWORD* flags) {
  const std::wstring server = ServerOf(request);
  if (server.empty()) return false;
  DWORD value = 0;
  DWORD size = sizeof(value);
  if (::RegGetValueW(HKEY_CURRENT_USER, kTrustedKey, server.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS) {
    return false;
  }
  if (flags) *flags = value;
  return true;
}

}  // namespace

extern "C" {

BOOL hookInternetErrDlgProc(BOOL install, const char* modulePath) {
  const DWORD count = ReadDword(kKey, L"HookCount", 0);
  WriteDword(kKey, L"HookCount", install ? count + 1 : count - 1);
  if (install && modulePath) {
    ::RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Tavro\\Testbed\\kxusredt", "HookModule", REG_SZ,
                      modulePath, static_cast<DWORD>(strlen(modulePath) + 1));
  }
  return TRUE;
}

BOOL needProcInternetCertError(DWORD error) { return IsCertError(error) ? TRUE : FALSE; }

BOOL cannotContinueInternetCertError(DWORD error) {
  return error == ERROR_INTERNET_SEC_CERT_REVOKED ? TRUE : FALSE;
}

BOOL isTrustCert(HINTERNET request, DWORD error, DWORD* flags) {
  return IsCertError(error) && Trusted(request, flags) ? TRUE : FALSE;
}

BOOL insertTrustCert(HINTERNET request, DWORD error, DWORD flags) {
  const std::wstring server = ServerOf(request);
  if (server.empty() || !IsCertError(error)) return FALSE;
  WriteDword(kTrustedKey, server.c_str(), flags);
  return TRUE;
}

BOOL hideInternetErrDlgProcOKBtn(BOOL hide) {
  WriteDword(kKey, L"HideOkButton", hide ? 1 : 0);
  return TRUE;
}

// 0: the caller sends again (the accepted certificate's flags are on the request now); 1: stop.
int HandleCaError(HWND parent, BOOL showUI, HINTERNET request, DWORD error) {
  (void)parent;
  (void)showUI;
  WriteDword(kKey, L"HandledErrors", ReadDword(kKey, L"HandledErrors", 0) + 1);
  DWORD add = 0;
  if (!IsCertError(error) || error == ERROR_INTERNET_SEC_CERT_REVOKED || !Trusted(request, &add)) return 1;
  DWORD current = 0;
  DWORD size = sizeof(current);
  ::InternetQueryOptionW(request, INTERNET_OPTION_SECURITY_FLAGS, &current, &size);
  current |= add;
  ::InternetSetOptionW(request, INTERNET_OPTION_SECURITY_FLAGS, &current, sizeof(current));
  return 0;
}

}  // extern "C"
