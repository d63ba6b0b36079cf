// The user-interface language of the login windows: the machine policy's code when it holds one
// of the supported codes, else the thread's own user-interface language.
#pragma once

#include <windows.h>

#include <string>

// GetThreadUILanguage of the loaded kernel32, or 0 when it cannot be found.
LANGID KXGetThreadUILanguage();

// The policy code, else the code of the thread's language; upper case.
std::wstring GetUILanguageCode();

struct ResourceXmlNames {
  std::wstring resourceXml;  // "VDKRES.XML" or "VDKRES_<code>.XML"
  std::wstring languageXml;  // "VDKLANG.XML" or "VDKLANG_<code>.XML"
};
ResourceXmlNames GetResourceXmlNames();
