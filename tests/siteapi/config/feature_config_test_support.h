// What the feature-configuration tests share: the real file in the user's application-data folder
// (removed before and after each test), a second process, and a feature-configuration text.
#pragma once

#include <windows.h>

#include <string>

#include "platform/unique_resource.h"

namespace kx::test {

// "<application data>\Tavro\Plugins\featureconfig.dat", found without the module's code.
std::wstring FeatureConfigFilePath();

// Runs kx_feature_config_child.exe with the arguments; the object ends it (exit code 99) when it
// is still running at the end.
class CConfigChild {
 public:
  explicit CConfigChild(const std::wstring& arguments);
  ~CConfigChild();
  CConfigChild(const CConfigChild&) = delete;
  CConfigChild& operator=(const CConfigChild&) = delete;
  bool Started() const { return m_process.IsValid(); }
  // Waits for the end (at most a minute) and gives the exit code; 0xFFFFFFFF when it did not end.
  DWORD Wait();

 private:
  kx::platform::CHandle m_process;
};

// A feature-configuration reply with the toggle as a "Config" child (when configValue is not NULL)
// and a payload of the given JSON (when not NULL).
std::wstring FeatureConfigText(const wchar_t* name, const wchar_t* configValue, const char* payloadJson);

}  // namespace kx::test
