// How both request objects follow a redirect: they open a new request for the next URL
// themselves, so that the target is resolved and checked here and not by the internet client.
//
// - The "Location" is resolved against the URL of the request that answered, and only then given
//   its scheme: a relative "/x" stays on the same host, and a URL inside a query stays a query.
// - 302 and 307 send the request again as it was (verb and body); 308 likewise; 303 continues
//   with GET and no body; 301 turns a POST into a GET without body and keeps other verbs.
// - An "Authorization" header never follows the request to another host.
// - A request makes at most kMaxRequestPasses passes through redirects and retries.
// Pure functions; any thread.
#pragma once

#include <windows.h>

#include <string>

namespace kx::network {

inline constexpr int kMaxRequestPasses = 10;

// 301, 302, 303, 307 and 308.
bool IsRedirectStatus(DWORD dwStatus) noexcept;

// The next URL: location resolved against current (a current URL without a scheme counts as
// http), then "HTTPS://" (bHttps) or "HTTP://" followed by what comes after the resolved URL's
// "://". Empty when the location is empty or cannot be resolved.
std::wstring RedirectTarget(const std::wstring& current, const std::wstring& location, bool bHttps);

// Whether the next request keeps the verb and the body (else it is a GET without body).
bool RedirectKeepsMethod(DWORD dwStatus, const std::wstring& verb) noexcept;

// Host name (ignoring case) and port of both URLs are equal. A URL without scheme counts as http.
bool IsSameHost(const std::wstring& first, const std::wstring& second);

// The header lines without those named "Authorization" (ignoring case).
std::wstring WithoutAuthorizationHeader(const std::wstring& headers);

}  // namespace kx::network
