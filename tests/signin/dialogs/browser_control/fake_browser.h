// An in-test stand-in for the system's browser control, registered in this process under the
// control's class id, so that a dialog made from the real template hosts it. A navigation plays
// a scripted page: on a later turn of the message loop it fires BeforeNavigate2, NavigateError
// when the page fails, DocumentComplete for each frame and then for the page, as the control
// does; the page's title and named input fields are what the document then shows. Navigations
// asked in a row play in that order, one per turn: the earlier ones stand for those that a real
// control replaced after their events were already on their way.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <wrl/client.h>

#include <map>
#include <string>
#include <vector>

namespace kx::test {

struct FakePage {
  std::wstring title;
  std::map<std::wstring, std::wstring> fields;  // input elements by name
  long status = 0;                              // an HTTP status for NavigateError; 0 loads fine
  int frames = 0;                               // frames that complete before the page itself
};

// The scripted pages by exact URL; a URL without a script loads an empty page.
std::map<std::wstring, FakePage>& FakePages();

// What the fakes saw, for the tests to check.
struct FakeBrowserLog {
  std::vector<std::wstring> navigations;  // URLs given to Navigate2
  std::vector<long> flags;                // their flags
  int uiHandlersSet = 0;                  // ICustomDoc::SetUIHandler calls
  int documentCompletes = 0;              // DocumentComplete events fired
  HRESULT acceleratorResult = S_FALSE;    // what TranslateAccelerator answers
  int accelerators = 0;                   // TranslateAccelerator calls
};
FakeBrowserLog& FakeLog();

// Registers the fake's class object under the browser control's class id for the lifetime of the
// object (and clears the pages and the log).
class CFakeBrowserRegistration {
 public:
  CFakeBrowserRegistration();
  ~CFakeBrowserRegistration();
  CFakeBrowserRegistration(const CFakeBrowserRegistration&) = delete;
  CFakeBrowserRegistration& operator=(const CFakeBrowserRegistration&) = delete;
  bool Registered() const { return m_cookie != 0; }

 private:
  DWORD m_cookie = 0;
};

}  // namespace kx::test
