// What the toggle-fetch tests add to the test site's control interface (support/site/test_site.h):
// a site name of their own for each call.
#pragma once

#include <string>

#include "support/site/test_site.h"

namespace kx::test {

// A site name of its own for each call ("acme" -> "acme-cache<pid>x<n>").
std::wstring FreshSite(const std::wstring& profile);

}  // namespace kx::test
