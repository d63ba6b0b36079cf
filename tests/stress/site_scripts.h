// Scripts of the test site (POST /_kx/scripts) that a test adds and removes again by their ids, so
// that scripts of others stay.
#pragma once

#include <string>

namespace kx::test::stress {

// Adds the script (its JSON); its id, or empty when the site refused it.
std::string AddScript(const std::string& json);
// Removes the script with that id; nothing for an empty id.
void DeleteScript(const std::string& id);

// Removes its script when it goes.
class CSiteScript {
 public:
  explicit CSiteScript(const std::string& json) : m_id(AddScript(json)) {}
  ~CSiteScript() { DeleteScript(m_id); }
  CSiteScript(const CSiteScript&) = delete;
  CSiteScript& operator=(const CSiteScript&) = delete;
  bool Added() const { return !m_id.empty(); }

 private:
  std::string m_id;
};

}  // namespace kx::test::stress
