// CRvCtrlOAuthHelper: the mix-in base of both site clients that asks the process-wide OAuth
// manager for a token refresh and brings its result back to the user-interface thread as one call
// of OnGetOAuthToken per DoRefreshOAuth.
//
// DoRefreshOAuth runs on the user-interface thread; the first call creates a hidden marshalling
// window there (its own window class per object). The manager calls the completion on its worker
// thread; the completion only posts to that window. OnGetOAuthToken then runs on the
// user-interface thread, never after the client has been destroyed: the completion and the posted
// call hold weak pointers only, and a client destroyed meanwhile gets nothing.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>

#include "foundation/window/sync_to_main_thread.h"

class CRvCtrlOAuthHelper;

// Target of the weak pointers: while one can be locked, its owner is alive.
class CRvCtrlHelper {
 public:
  explicit CRvCtrlHelper(CRvCtrlOAuthHelper* pOwner) : m_pOwner(pOwner) {}
  CRvCtrlOAuthHelper* const m_pOwner;
};

class CRvCtrlOAuthHelper {
 public:
  CRvCtrlOAuthHelper();
  CRvCtrlOAuthHelper(const CRvCtrlOAuthHelper&) = delete;
  CRvCtrlOAuthHelper& operator=(const CRvCtrlOAuthHelper&) = delete;
  virtual ~CRvCtrlOAuthHelper();

  // Starts or joins a token refresh; returns at once. When the marshalling window cannot be made,
  // no refresh starts and OnGetOAuthToken runs inside this call with a failure: park what waits
  // for the result before calling.
  void DoRefreshOAuth();

  // The refresh result on the user-interface thread: not negative for success.
  virtual void OnGetOAuthToken(long hr) = 0;

 private:
  std::shared_ptr<CRvCtrlHelper> m_spCtrlHelper;
  std::shared_ptr<ISyncToMainThread> m_spSyncWnd;
  std::recursive_mutex m_mutex;
};
