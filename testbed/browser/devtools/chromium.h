// The Chromium of this process: started on first use with a new profile folder, driven through
// its DevTools endpoint on loopback, and ended, with its folder removed, when its last user lets
// go. A watchdog beside it ends it as well when this process dies without letting go (it notices
// within about eight seconds).
//
// Chromium is a Linux program; this process starts it through Wine by its Unix path (env
// KX_CHROMIUM, else /usr/bin/chromium). It runs headless unless KX_BROWSER_VISIBLE is "1": then
// its window shows on $DISPLAY, so that a person can watch the page and type into it. Thread-safe.
//
// Only loopback names resolve. KX_BROWSER_HOST_MAP adds names that stand for a loopback server, as
// a hosts file would: "NAME=ADDRESS:PORT[,NAME=ADDRESS:PORT...]" with ADDRESS localhost or 127.x.y.z
// (entries of another form are left out). The testbed maps the module's identity-provider login
// host onto the test site this way.
#pragma once

#include <windows.h>

#include <winhttp.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "connection.h"
#include "platform/unique_resource.h"

namespace kx::devtools {

struct CTarget {
  std::string id;     // the target id, also the id of its top frame
  std::wstring path;  // WebSocket path of its DevTools session
};

struct CHostMapping {
  std::string name;    // as a page names it, e.g. "login.example.test"
  std::string target;  // the loopback server that answers for it: "127.0.0.1:8443"
  bool operator==(const CHostMapping&) const = default;
};

// The mappings of a KX_BROWSER_HOST_MAP text.
std::vector<CHostMapping> ParseHostMap(const std::string& text);

class CChromium {
 public:
  // The running browser, started when there is none; empty when it cannot be started.
  static std::shared_ptr<CChromium> Acquire();

  CChromium(const CChromium&) = delete;
  CChromium& operator=(const CChromium&) = delete;
  ~CChromium();

  INTERNET_PORT Port() const { return m_port; }
  // A new blank page target; empty when Chromium refused.
  std::optional<CTarget> NewPage();
  void ClosePage(const std::string& id);
  // The profile folder (Windows path, with a trailing backslash).
  const std::wstring& DataFolder() const { return m_dataFolder; }

 private:
  CChromium() = default;
  bool Start();
  void Stop();
  bool Beat() const;

  std::wstring m_dataFolder;
  platform::CHandle m_stopBeating;
  std::thread m_heartbeat;
  INTERNET_PORT m_port = 0;
  CDevToolsConnection m_browser;
};

// The command line that starts Chromium (exposed for tests); headless unless visible.
std::wstring ChromiumArguments(const std::string& unixDataFolder, const std::string& spkiHash, bool asRoot,
                               bool visible = false, const std::vector<CHostMapping>& hostMap = {});

}  // namespace kx::devtools
