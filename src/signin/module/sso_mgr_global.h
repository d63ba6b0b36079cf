// The process-wide sign-in manager. User-interface thread only; not synchronised.
#pragma once

#include <memory>

class CKXSSOMgr;

// Empty until the first GetSSOMgr; destroyed with the module's globals.
extern std::shared_ptr<CKXSSOMgr> g_pSSOMgr;

// The manager, created on the first call; every call returns a new shared reference.
std::shared_ptr<CKXSSOMgr> GetSSOMgr();
