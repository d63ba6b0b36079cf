// The root element of an XML text, for the checks of this folder that read one or two values of
// a reply or of the cached ticket. The caller's thread must have COM initialised (CComInit) for as
// long as it holds the root.
#pragma once

#include <windows.h>

#include <wrl/client.h>

#include "foundation/text/string_ex.h"

namespace kx::oauth {

// False, with root empty, for NULL, empty or unparsable text.
bool LoadXmlRoot(const wchar_t* lpszXml, Microsoft::WRL::ComPtr<IUnknown>& root);

// The text of the first node that the path selects below the node; empty when there is none.
CStringEx XmlText(IUnknown* node, const wchar_t* lpszPath);

}  // namespace kx::oauth
