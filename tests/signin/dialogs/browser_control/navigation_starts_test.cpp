// Which navigation the browser control's events belong to, as the dialog tells it from the order of
// its own Navigate2 calls and the control's BeforeNavigate2 events.
#include "signin/dialogs/browser_control/navigation_starts.h"

#include <gtest/gtest.h>

namespace kx::signin {
namespace {

TEST(NavigationStarts, TheStartAsTheControlWritesTheAddressEndsTheWait) {
  struct Case {
    const wchar_t* asked;
    const wchar_t* started;
  };
  const Case cases[] = {
      {L"https://LocalHost:8443/dispatcher/FederatedSSO.do?siteurl=acme",
       L"https://localhost:8443/dispatcher/federatedsso.do?siteurl=acme"},
      {L"https://h.example/p?siteurl=caf\u00e9&email=a%40b",
       L"https://h.example/p?siteurl=caf%C3%A9&email=a%40b"},
      {L"https://h.example/p?x=\"a\"<b>", L"https://h.example/p?x=%22a%22%3Cb%3E"},
      {L"https://h.example:443/p?x=1", L"https://h.example/p?x=1"},
      {L"http://h.example:80/p", L"http://h.example/p"},
      {L" https://h.example/p?x=1", L"https://h.example/p?x=1"},
      {L"https://h.example?x=1", L"https://h.example/?x=1"},
      {L"https://h.example", L"https://h.example/"},
      // A query written otherwise (a form's plus for a blank): scheme, host and path still match.
      {L"https://h.example/p?x=a b", L"https://h.example/p?x=a+b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.asked);
    CNavigationStarts starts;
    starts.Asked(c.asked);
    ASSERT_TRUE(starts.Awaiting());
    EXPECT_TRUE(starts.Started(c.started));
    EXPECT_FALSE(starts.Awaiting());
  }
}

TEST(NavigationStarts, EventsBeforeTheLastAskedNavigationStartsAreTheReplacedPages) {
  constexpr wchar_t kTicket[] = L"https://site.example/dispatcher/FederatedSSO.do?siteurl=acme";
  constexpr wchar_t kProvider[] = L"https://idp.example/thirdparty/login?ClientType=Office365";
  CNavigationStarts starts;
  EXPECT_TRUE(starts.Started(L"https://site.example/next")) << "nothing awaited: the page's own navigation";
  starts.Asked(kTicket);
  starts.Asked(kProvider);
  EXPECT_FALSE(starts.Started(L"https://site.example/form")) << "a navigation of the replaced page";
  EXPECT_FALSE(starts.Started(kTicket)) << "the replaced navigation's own start";
  EXPECT_TRUE(starts.Awaiting());
  EXPECT_TRUE(starts.Started(kProvider));
  EXPECT_FALSE(starts.Awaiting());
  EXPECT_TRUE(starts.Started(L"https://idp.example/form")) << "the current page's own navigation";

  // The control may drop a replaced navigation before it starts.
  starts.Asked(kTicket);
  starts.Asked(kProvider);
  EXPECT_TRUE(starts.Started(kProvider));
  EXPECT_FALSE(starts.Awaiting());
}

TEST(NavigationStarts, ARefusedNavigationIsNotAwaited) {
  CNavigationStarts starts;
  starts.Asked(L"https://site.example/a");
  const unsigned second = starts.Asked(L"https://site.example/b");
  starts.Failed(second);
  EXPECT_TRUE(starts.Awaiting());
  EXPECT_TRUE(starts.Started(L"https://site.example/a")) << "the last navigation the control took";
  EXPECT_FALSE(starts.Awaiting());
}

}  // namespace
}  // namespace kx::signin
