// The certificate-error module kxusredt64.dll beside this module. Each call loads it from this
// module's folder, resolves its entry by name, calls it and frees the module again. A missing
// module or entry counts as the neutral answer named at each call. Any thread.
#pragma once

#include <windows.h>

#include <wininet.h>

namespace kx::network::cert_module {

// Installs (TRUE) or removes (FALSE) the module's hook of the internet error dialog, naming this
// module's file. The result is not reported.
void HookInternetErrDlgProc(BOOL bInstall);
// TRUE when the error is a certificate error that the module handles; FALSE when it is missing.
BOOL NeedProcInternetCertError(DWORD dwError);
// TRUE when the user must not be allowed to accept the error; FALSE when the module is missing.
BOOL CannotContinueInternetCertError(DWORD dwError);
// TRUE when the user accepted this certificate before; *pdwFlags then holds the security flags to
// add. FALSE when the module is missing.
BOOL IsTrustCert(HINTERNET hRequest, DWORD dwError, DWORD* pdwFlags);
// Remembers the security flags that the user's choice added.
void InsertTrustCert(HINTERNET hRequest, DWORD dwError, DWORD dwFlags);
// Hides (TRUE) or shows again (FALSE) the OK button of the next error dialog.
void HideInternetErrDlgProcOKBtn(BOOL bHide);
// The blocking request's handling: 0 asks for another send, anything else stops. 0 when the
// module is missing.
int HandleCaError(HWND hParent, BOOL bShowUI, HINTERNET hRequest, DWORD dwError);

}  // namespace kx::network::cert_module
