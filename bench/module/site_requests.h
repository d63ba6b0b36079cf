// What the module sent to the test site, read back from the site's request log, so that a floor
// can send the very same request bare.
#pragma once

#include <string>

namespace kx::bench {

struct SentRequest {
  std::wstring url;  // origin + path + query
  std::string body;
  std::wstring headers;  // the content type, as a header line, when the request had one
};

// The newest request that the site received at PATH (for SITE, when not empty); false when none.
bool LastRequestTo(const std::wstring& path, const std::wstring& site, SentRequest& out);

}  // namespace kx::bench
