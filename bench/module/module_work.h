// The module's three kinds of work as the benchmarks repeat them, each one request from export to
// callback on this thread. Each returns false, with the reason in *error, when the answer was not
// the one the test site gives.
#pragma once

#include <string>

#include "module/module_host.h"

namespace kx::bench {

class CModuleWork {
 public:
  CModuleWork(CModuleHost& host, std::wstring siteUrl) : m_host(host), m_url(std::move(siteUrl)) {}

  // A login through the login dialog (the force flag set), answered with a ticket.
  bool Login(std::string* error);
  // The cached ticket, delivered before the export returns.
  bool CachedTicket(std::string* error);
  bool SupportQuery(std::string* error);
  bool SiteTypeQuery(std::string* error);

  const std::wstring& Url() const { return m_url; }

 private:
  CModuleHost& m_host;
  std::wstring m_url;
};

}  // namespace kx::bench
