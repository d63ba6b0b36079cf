// A text as the value of a query parameter in a URL that the module builds: the characters that
// would end or change the parameter ("%&#+=;") and white space become "%" and two upper-case
// hexadecimal digits for each byte of their UTF-8 form; everything else stays. The login URLs escape the site
// name alike. Any thread.
#pragma once

#include <string>

namespace kx::siteapi {

std::wstring EscapeQueryValue(const std::wstring& strValue);

}  // namespace kx::siteapi
