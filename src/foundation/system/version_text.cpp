#include <cwchar>

#include "foundation/system/install_info.h"

BOOL KXCommonClass::ParseVersion(std::wstring strText, UINT* pA, UINT* pB, UINT* pC, UINT* pD) {
  UINT parts[4] = {};
  if (std::swscanf(strText.c_str(), L"%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]) != 4)
    return FALSE;
  UINT* outputs[] = {pA, pB, pC, pD};
  for (int i = 0; i < 4; ++i) {
    if (outputs[i]) *outputs[i] = parts[i];
  }
  return TRUE;
}

void KXCommonClass::GetUtcTimeText(CStringEx& strText) {
  SYSTEMTIME now{};
  ::GetSystemTime(&now);
  strText.Format(L"%04d-%02d-%02d %02d:%02d:%02dZ", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                 now.wSecond);
}
