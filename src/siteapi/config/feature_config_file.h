// The feature-configuration file's content, for callers that already hold its named mutex.
#pragma once

#include <string>

namespace kx::siteapi {

// The unprotected text of the file; empty when it is missing or cannot be unprotected.
std::string ReadFeatureConfigFileLocked();

// Protects the text and replaces the file whole with it. False, with the former file kept, when
// protection, the write or the replacement failed.
bool WriteFeatureConfigFileLocked(const std::string& data);

}  // namespace kx::siteapi
