/*
 * Posts a script to the test site and later deletes it by the id in the reply; an empty id means
 * that nothing was added.
 */
#include "stress/site_scripts.h"

#include <windows.h>

#include "e2e/site_control.h"

namespace kx::test::stress {

std::string AddScript(const std::string& json) {
  std::string reply;
  if (SiteControl(L"POST", L"/_kx/scripts", json, &reply) != 201) return {};
  // {"id": N} or {"id": "N"}
  const size_t colon = reply.find(':');
  if (colon == std::string::npos) return {};
  std::string id;
  // Skips to the first digit and stops after the last: {"id": "17"} gives 17.
  for (size_t i = colon + 1; i < reply.size(); ++i) {
    const char c = reply[i];
    if (c >= '0' && c <= '9') {
      id += c;
    } else if (!id.empty()) {
      break;
    }
  }
  return id;
}

void DeleteScript(const std::string& id) {
  if (id.empty()) return;
  SiteControl(L"DELETE", L"/_kx/scripts/" + std::wstring(id.begin(), id.end()), "");
}

}  // namespace kx::test::stress
