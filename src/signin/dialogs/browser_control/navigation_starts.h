// CNavigationStarts: which of the browser control's events belong to the navigation the dialog
// asked for last. A login that takes the dialog while another one's page is still on its way
// navigates again; the control replaces the earlier navigation, but what that one had already
// done (its start, a failed reply, a completed page) may still reach the sink after the new
// Navigate2. The control starts every navigation with BeforeNavigate2 on the top page, and nothing
// of a replaced navigation follows the start of the one that replaced it: so from the dialog's
// Navigate2 until the BeforeNavigate2 of that address, every event is the earlier page's.
//
// Addresses are compared as the control gives them back: percent escapes decoded, case and a
// default port ignored, an empty path taken as "/". A start whose whole address matches none of
// the awaited ones is taken by its scheme, host and path, so that a query the control wrote
// differently cannot leave the dialog deaf. User-interface thread only.
#pragma once

#include <string>
#include <vector>

namespace kx::signin {

class CNavigationStarts {
 public:
  // Called before Navigate2, since a control may start the page inside that call. The result
  // names the navigation for Failed.
  unsigned Asked(const std::wstring& strUrl);
  // Navigate2 refused the navigation: no start of it will come.
  void Failed(unsigned nNavigation);
  // A BeforeNavigate2 of the top page: true when its events are the current page's, that is when
  // no asked navigation is awaited or this is the start of the last one asked for. A start of an
  // earlier one ends the wait for that one and for those before it.
  bool Started(const std::wstring& strUrl);
  // Whether an asked navigation has not started yet: the events that arrive are a replaced page's.
  bool Awaiting() const { return !m_awaited.empty(); }
  // Forgets the awaited navigations (the control that was to start them is gone).
  void Clear() { m_awaited.clear(); }

 private:
  struct CAwaited {
    unsigned nNavigation;
    std::wstring strKey;      // the whole address, compared form
    std::wstring strPathKey;  // scheme, host and path, compared form
  };
  std::vector<CAwaited> m_awaited;  // in the order asked
  unsigned m_nLast = 0;
};

// The address in the form that CNavigationStarts compares.
std::wstring NavigationKey(const std::wstring& strUrl);

}  // namespace kx::signin
