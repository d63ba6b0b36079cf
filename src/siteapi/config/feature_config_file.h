// The feature-configuration file's content, for callers that already hold its named mutex.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kx::siteapi {

// The file's path for reading: the path of the last full lookup (FeatureConfigUtils::GetFilePath)
// while the user's application-data folder setting is unchanged, else a new full lookup.
std::wstring FeatureConfigReadPath();

// True when the path names a file (not a folder).
bool FeatureConfigFileExists(const std::wstring& path);

// The unprotected text of the file's bytes; empty for no bytes or bytes that do not unprotect.
std::string UnprotectFeatureConfig(const std::vector<BYTE>& bytes);

// The unprotected text of the file; empty when it is missing or cannot be unprotected.
std::string ReadFeatureConfigFileLocked(const std::wstring& path);
// The same at FeatureConfigReadPath().
std::string ReadFeatureConfigFileLocked();

// Protects the text and replaces the file whole with it. False, with the former file kept, when
// protection, the write or the replacement failed.
bool WriteFeatureConfigFileLocked(const std::string& data);

}  // namespace kx::siteapi
