#include "module/module_work.h"

namespace kx::bench {
namespace {

constexpr DWORD kLoginTimeoutMs = 60000;
// Well beyond the module's own 60 s limit would be pointless here: a query on loopback that takes
// this long has failed.
constexpr DWORD kQueryTimeoutMs = 20000;
constexpr int kSiteTypeSso = 2;

std::string Code(DWORD value) { return std::to_string(value); }

}  // namespace

bool CModuleWork::Login(std::string* error) {
  CCountingSinks& sinks = m_host.sinks;
  const long long before = sinks.tickets;
  m_host.GetSSOTicket(&sinks, nullptr, m_url.c_str(), TRUE, FALSE, nullptr);
  if (!m_host.PumpUntil([&] { return sinks.tickets > before; }, kLoginTimeoutMs)) {
    *error = "no ticket from the login";
    return false;
  }
  if (sinks.lastTicketResult != KXSSO_RESULT_SUCCESS) {
    *error = "login answered " + Code(sinks.lastTicketResult);
    return false;
  }
  return true;
}

bool CModuleWork::CachedTicket(std::string* error) {
  CCountingSinks& sinks = m_host.sinks;
  const long long before = sinks.tickets;
  m_host.GetSSOTicket(&sinks, nullptr, m_url.c_str(), FALSE, FALSE, nullptr);
  if (sinks.tickets != before + 1) {
    *error = "the cached ticket did not arrive inside the call";
    return false;
  }
  if (sinks.lastTicketResult != KXSSO_RESULT_SUCCESS) {
    *error = "cached ticket answered " + Code(sinks.lastTicketResult);
    return false;
  }
  return true;
}

bool CModuleWork::SupportQuery(std::string* error) {
  CCountingSinks& sinks = m_host.sinks;
  const long long before = sinks.supports;
  m_host.IsSupportSSO(&sinks, nullptr, m_url.c_str(), nullptr);
  if (!m_host.PumpUntil([&] { return sinks.supports > before; }, kQueryTimeoutMs)) {
    *error = "no answer to the support query";
    return false;
  }
  if (sinks.lastSupportResult != KXSSO_RESULT_SUCCESS) {
    *error = "support query answered " + Code(sinks.lastSupportResult);
    return false;
  }
  return true;
}

bool CModuleWork::SiteTypeQuery(std::string* error) {
  CCountingSinks& sinks = m_host.sinks;
  const long long before = sinks.siteTypes;
  if (!m_host.CheckSiteType(&sinks, m_url.c_str())) {
    *error = "the site-type query was refused";
    return false;
  }
  if (!m_host.PumpUntil([&] { return sinks.siteTypes > before; }, kQueryTimeoutMs)) {
    *error = "no answer to the site-type query";
    return false;
  }
  if (sinks.lastSiteTypeResult != KXSSO_RESULT_SITE_TYPE_READ || sinks.lastSiteType != kSiteTypeSso) {
    *error = "site-type query answered " + Code(sinks.lastSiteTypeResult) + " with type " +
             std::to_string(sinks.lastSiteType);
    return false;
  }
  return true;
}

}  // namespace kx::bench
