// Page addresses as the login dialog's browser events give them.
#pragma once

#include <string>

namespace kx::signin {

// The address as the page checks use it: leading blanks removed, lower case.
std::wstring NormalizedPageUrl(std::wstring strUrl);
// The address without its query and fragment, which may carry tokens: the form for traces.
std::wstring PageUrlForTrace(const std::wstring& strUrl);

}  // namespace kx::signin
