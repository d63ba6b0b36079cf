#include "network/browser/proxy_info.h"

#include "foundation/text/conversions.h"

CProxyInfo::CProxyInfo() = default;

CProxyInfo::~CProxyInfo() = default;

BOOL CProxyInfo::GetProxyInfo(CStringEx& /*strAutoConfigUrl*/, CStringEx& /*strProxy*/,
                              CStringEx& /*strByPass*/, int& /*nBrowserType*/) {
  return FALSE;
}

char* CProxyInfo::WideToAnsi(const wchar_t* lpszText) {
  return WideToMultiByteAlloc(lpszText, CP_ACP).release();
}
