// Named values of the plug-in suite under "SOFTWARE\Tavro\Plugins" of the current user (redirected
// as registry.h describes). Getters and setters have the registry functions' results and threads.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

BOOL GetMTAUploadInfo(CStringEx& strValue);
BOOL SetMTAUploadInfo(const CStringEx& strValue);
BOOL GetMTAUploadURL(CStringEx& strValue);
BOOL SetMTAUploadURL(const CStringEx& strValue);
BOOL GetTelemetryInfo(CStringEx& strValue);
BOOL SetTelemetryInfo(const CStringEx& strValue);
BOOL GetUserEmail(CStringEx& strValue);
BOOL SetUserEmail(const CStringEx& strValue);
BOOL GetUserID(DWORD* pdwValue);
BOOL SetUserID(DWORD dwValue);
BOOL GetVirtualEnv(DWORD* pdwValue);
BOOL SetVirtualEnv(DWORD dwValue);
