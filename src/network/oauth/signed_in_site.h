// Internal to the data model: a site URL split into server and site name, and the name under
// which its credential is stored. Reentrant; any thread.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

namespace kx::oauth {

struct CSiteId {
  CStringEx m_strServer;
  CStringEx m_strSiteName;
  bool m_bValid = false;  // both parts are known

  // "<server>_<site name>", the credential's subkey; empty when not valid.
  CStringEx Key() const;
  // Registry key names ignore letter case, and so does this.
  bool IsSameSite(const CStringEx& strKey) const;
};

CSiteId SiteIdOf(const CStringEx& strSiteUrl);

}  // namespace kx::oauth
