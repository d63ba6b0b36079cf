// The product's user-interface language codes and their Windows language identifiers.
// Read-only tables; any thread once the module's globals are initialised.
#pragma once

#include <windows.h>

#include <map>
#include <span>
#include <string>

#include "foundation/text/string_ex.h"

struct KXLanguageCode {
  const wchar_t* m_pszCode;  // two letters, upper case
  LANGID m_wLangId;
};

// The 20 codes the module accepts, in the order of every search.
std::span<const KXLanguageCode> SupportedLanguageCodes();

// Identifier -> code: the 20 pairs reversed, and 0x1009 (English, Canada) -> "EN". Built on first
// use, so that it is ready even for other globals' initialisers.
extern const std::map<WORD, std::wstring>& g_mapLangIdToCode;

// The identifier of the first code equal to strCode ignoring case; 0x0409 when none is.
LANGID LangCodeToLangId(CStringEx strCode);
// The code g_mapLangIdToCode holds for exactly that identifier; "EN" when none.
std::wstring LangIdToLangCode(LANGID wLangId);
