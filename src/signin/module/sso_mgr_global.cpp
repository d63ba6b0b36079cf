#include "signin/module/sso_mgr_global.h"

#include "signin/manager/sso_mgr.h"

std::shared_ptr<CKXSSOMgr> g_pSSOMgr;

std::shared_ptr<CKXSSOMgr> GetSSOMgr() {
  if (!g_pSSOMgr) g_pSSOMgr = std::make_shared<CKXSSOMgr>();
  return g_pSSOMgr;
}
