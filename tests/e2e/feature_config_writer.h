// Writes the suite's per-user feature-configuration file as another plug-in of the suite would
// (protected JSON under %APPDATA%\Tavro\Plugins), so that the module's toggles can be chosen per
// host. The file is put back as it was when the writer goes.
#pragma once

#include <map>
#include <string>

namespace kx::test {

class CFeatureConfigWriter {
 public:
  CFeatureConfigWriter();
  ~CFeatureConfigWriter();
  CFeatureConfigWriter(const CFeatureConfigWriter&) = delete;
  CFeatureConfigWriter& operator=(const CFeatureConfigWriter&) = delete;

  // Sets "EnableWebView2" for HOST ("host:port", as the site URL names it) and rewrites the file.
  bool SetWebView2(const std::wstring& host, bool enabled);

 private:
  bool Write() const;

  std::wstring m_path;
  bool m_hadFile = false;
  std::string m_previous;
  std::map<std::string, std::string> m_sites;  // host -> stored feature-configuration text
};

}  // namespace kx::test
