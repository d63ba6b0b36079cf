// The floor of a cached ticket: only the work that no implementation can leave out. The three
// registry values of the cache read bare, one unprotect of a blob of the ticket's size, one parse
// of the ticket by the system's XML parser, and one look for the feature-configuration file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kx::bench {

class CCachedTicketFloor {
 public:
  // Protects the ticket for the unprotect step and finds the feature file's path. False, with
  // the reason in *error, when that cannot be done.
  bool Prepare(const std::wstring& ticketXml, std::string* error);
  // One round of the floor's work; false when a step failed.
  bool RunOnce();

  const std::wstring& FeatureFilePath() const { return m_featureFile; }

 private:
  std::wstring m_ticketXml;
  std::vector<BYTE> m_protected;
  std::vector<BYTE> m_entropy;
  std::wstring m_featureFile;
  std::vector<wchar_t> m_value;  // the stored ticket value, read into the same buffer every round
};

}  // namespace kx::bench
