// COpenUrl: opens one web page, either in a new Internet Explorer window driven through COM, whose
// closing it reports to its owner window, or in the user's default browser.
//
// Thread: the owner creates the object on its user-interface thread, where COM is initialised, and
// calls Open once. In Internet Explorer mode Open blocks that thread until the page is complete (at
// most kPageWaitLimitMs), then a timer on a hidden window of this thread watches the browser
// window; the object must stay alive until WM_OPENURLCLOSED arrives or the owner deletes it, and
// must be destroyed on that thread. The owner may delete the object from inside its
// WM_OPENURLCLOSED handler.
//
// Only http and https URLs are opened (see browser_launch.h); any other text is refused with FALSE
// and nothing is started.
#pragma once

#include <windows.h>

#include <unknwn.h>
#include <wrl/client.h>

#include <string>

#include "foundation/window/my_timer.h"

// Sent (SendMessageW) to the owner, wParam 0, lParam 0, when the Internet Explorer window of an open
// no longer shows an HTML document (the user closed it), or when the open gets none.
inline constexpr UINT WM_OPENURLCLOSED = WM_APP + 1000;

class COpenUrl : public CMyTimer<COpenUrl> {
 public:
  // The timer that watches the Internet Explorer window, and its period.
  static constexpr UINT kWatchTimerId = 1003;
  static constexpr UINT kWatchPeriodMs = 100;
  // How long Open waits for the page to become complete before it gives up with FALSE.
  static constexpr DWORD kPageWaitLimitMs = 60000;

  // bUseIE: TRUE opens pages in a new Internet Explorer window, FALSE in the default browser.
  COpenUrl(HWND hOwner, BOOL bUseIE);
  // Closes an Internet Explorer window that is still open (QuitBrowser).
  ~COpenUrl() override;

  // FALSE for an empty URL, with nothing else done; otherwise keeps the URL and returns
  // OpenInIE or OpenInDefaultBrowser.
  BOOL Open(std::wstring url);
  // Starts Internet Explorer as a local COM server, navigates to the kept URL, shows the window
  // and waits until the page is complete and the browser no longer busy. Then TRUE when it shows
  // an HTML document: the browser is kept and watched by timer kWatchTimerId. Otherwise the
  // browser is quit and FALSE returned; WM_OPENURLCLOSED is sent first when the failure came after
  // navigation (no document, or no complete page in time).
  BOOL OpenInIE();
  // The kept URL in the default browser (OpenUrlInDefaultBrowser); starts no timer.
  BOOL OpenInDefaultBrowser();
  // The watching tick: when the kept browser no longer shows an HTML document, stops the timer,
  // quits the browser and then sends WM_OPENURLCLOSED.
  void OnTimer(UINT message, WPARAM timerId, LPARAM param, BOOL& handled) override;
  // Quits and releases the kept browser, when there is one.
  void QuitBrowser();

 private:
  bool KeptBrowserShowsDocument() const;

  HWND m_hOwner;
  std::wstring m_strUrl;
  BOOL m_bUseIE;
  Microsoft::WRL::ComPtr<IUnknown> m_pBrowser;  // the browser of the last open in IE mode
};
