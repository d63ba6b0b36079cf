#include "network/oauth/signed_in_site.h"

#include "foundation/crypto/encode_api.h"

namespace kx::oauth {

CStringEx CSiteId::Key() const {
  if (!m_bValid) return {};
  CStringEx strKey;
  strKey.Format(L"%s_%s", m_strServer.GetString(), m_strSiteName.GetString());
  return strKey;
}

bool CSiteId::IsSameSite(const CStringEx& strKey) const {
  return m_bValid && strKey.GetLength() > 0 && Key().CompareNoCase(strKey) == 0;
}

CSiteId SiteIdOf(const CStringEx& strSiteUrl) {
  CSiteId site;
  site.m_bValid = CEncodeApi::ParseSiteUrl(strSiteUrl, site.m_strServer, site.m_strSiteName) != FALSE;
  return site;
}

}  // namespace kx::oauth
