// A scripted Internet Explorer application object, registered in this process as the class
// object of CLSID_InternetExplorer for local servers, so that COM hands it to CoCreateInstance
// (CLSCTX_LOCAL_SERVER) in place of the system's. Single-threaded: use it on the test's thread.
#pragma once

#include <windows.h>

#include <exdisp.h>

#include <string>

namespace kx::test {

// What the browser does and what was done to it.
struct FakeBrowserScript {
  HRESULT navigateResult = S_OK;
  int pollsUntilComplete = 0;  // ready-state queries that answer "loading" first; -1: for ever
  int pollsWhileBusy = 0;      // busy queries that answer "busy" first
  bool showsDocument = true;   // false: the window is closed or shows no HTML document

  int created = 0;
  int readyStatePolls = 0;
  int busyPolls = 0;
  int documentQueries = 0;
  int quits = 0;
  bool visible = false;
  std::wstring navigatedTo;
};

class CFakeInternetExplorer {
 public:
  CFakeInternetExplorer();
  ~CFakeInternetExplorer();  // revokes the class object
  CFakeInternetExplorer(const CFakeInternetExplorer&) = delete;
  CFakeInternetExplorer& operator=(const CFakeInternetExplorer&) = delete;

  bool IsRegistered() const { return m_cookie != 0; }
  FakeBrowserScript& Script() { return m_script; }
  // References held on the browser object by others than this fixture.
  ULONG OutsideReferences() const;

 private:
  class CBrowser;
  class CFactory;

  FakeBrowserScript m_script;
  CBrowser* m_pBrowser;
  CFactory* m_pFactory;
  DWORD m_cookie = 0;
};

}  // namespace kx::test
