// The two platforms' links: each one as a whole, and each one a URL that names the given host and
// port.
#include <windows.h>

#include <gtest/gtest.h>
#include <wininet.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/text/conversions.h"
#include "siteapi/behavior/zandor_behaviors.h"

namespace {

constexpr char kServer[] = "localhost:8443";
constexpr char kSite[] = "acme";
// Values that the encoding must change: a blank, '@', '&', '=' and a letter outside ASCII.
constexpr char kUser[] = "ann b@x.org";
constexpr char kCredential[] = "t&k=1/2";
constexpr char kEncryptedUser[] = "AbC+/=";
// Where a link carries the tick count.
constexpr char kTick[] = "<tick>";

struct CLinkCase {
  const char* name;
  std::function<std::string(RequireLinkBehavior&)> build;
  std::string expected;  // kTick stands for the decimal tick count
};

// Compares a link with its expected form, with any decimal number in place of kTick.
::testing::AssertionResult MatchesLink(const std::string& link, const std::string& expected) {
  const size_t tick = expected.find(kTick);
  if (tick == std::string::npos) {
    if (link == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << link << "\n   expected " << expected;
  }
  const std::string head = expected.substr(0, tick);
  const std::string tail = expected.substr(tick + sizeof(kTick) - 1);
  const bool framed = link.size() > head.size() + tail.size() && link.compare(0, head.size(), head) == 0 &&
                      link.compare(link.size() - tail.size(), tail.size(), tail) == 0;
  const std::string number = framed ? link.substr(head.size(), link.size() - head.size() - tail.size()) : "";
  if (framed && number.find_first_not_of("0123456789") == std::string::npos)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << link << "\n   expected " << expected;
}

void ExpectLinks(RequireLinkBehavior& links, const std::vector<CLinkCase>& cases) {
  for (const CLinkCase& c : cases) {
    const std::string link = c.build(links);
    EXPECT_TRUE(MatchesLink(link, c.expected)) << c.name;
    if (c.expected.empty()) continue;
    // The system's URL parser finds the server's host and port in every link.
    const CUtf8ToWide wide(link.c_str());
    wchar_t host[256] = {};
    URL_COMPONENTSW parts = {sizeof(parts)};
    parts.lpszHostName = host;
    parts.dwHostNameLength = ARRAYSIZE(host);
    ASSERT_TRUE(::InternetCrackUrlW(wide, 0, 0, &parts)) << c.name;
    EXPECT_STREQ(host, L"localhost") << c.name;
    EXPECT_EQ(parts.nPort, 8443) << c.name;
    EXPECT_EQ(parts.nScheme, INTERNET_SCHEME_HTTPS) << c.name;
  }
}

// The sign-in form's target pages, encoded as they go into "MU=".
constexpr char kSignInTK[] =
    "https://localhost:8443/acme/p.php?AT=LI&isUTF8=1&TK=t%26k%3d1%2f2&QID=ann+b%40x.org&MU=";
constexpr char kSignInSK[] =
    "https://localhost:8443/acme/p.php?AT=LI&isUTF8=1&SK=t%26k%3d1%2f2&QID=ann+b%40x.org&MU=";
constexpr char kMU[] = "https%3a%2f%2flocalhost%3a8443%2facme%2f";

std::string Target(const char* page) { return std::string(kMU) + page; }

TEST(TolvanLinks, EveryLinkAsTheSiteExpectsIt) {
  const std::string tk = kSignInTK;
  const std::string sk = kSignInSK;
  const std::string frame =
      "https://localhost:8443/acme/mytavro/tool/frame/mytavroframe.php?YVAT=yv&strUserName=ann+b%40x.org&";
  const std::vector<CLinkCase> cases = {
      {"schedule 0", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 0); },
       tk + Target("e.php%3fAT%3dOCS%26IT%3d1")},
      {"schedule 1", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 1); },
       tk + Target("e.php%3fAT%3dCM")},
      {"schedule 2", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 2); },
       tk + Target("k2%2fe.php%3fAT%3dCM")},
      {"schedule 4", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 4); },
       tk + Target("qav%2fe.php%3fAT%3dCM")},
      {"schedule 5", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 5); },
       tk + Target("limelit%2fe.php%3fAT%3dCM")},
      {"schedule 3", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 3); }, tk},
      {"schedule 6", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 6); }, tk},
      {"schedule -1", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, -1); }, tk},
      {"join by number", [](auto& l) { return l.GetJoinByNumberLink(kServer, kSite, kUser, kCredential); },
       tk + Target("joinMeetingByNumber.php%3fKX%3d1%26languageID%3d1")},
      {"audio account ticket",
       [](auto& l) { return l.GetAudioAccountLink(kServer, kSite, kUser, kCredential, true); },
       tk + Target("teleconfaccount.php%3fresFunction%3d0%26form%3d%26backUrl%3d0%26serviceType%3dYV%26"
                   "currentIndex%3d0%26KX%3d1")},
      {"audio account key",
       [](auto& l) { return l.GetAudioAccountLink(kServer, kSite, kUser, kCredential, false); },
       sk + Target("teleconfaccount.php%3fresFunction%3d0%26form%3d%26backUrl%3d0%26serviceType%3dYV%26"
                   "currentIndex%3d0%26KX%3d1")},
      {"recordings ticket",
       [](auto& l) { return l.GetRecordingsLink(kServer, kSite, kUser, kCredential, true); },
       tk + Target("servicerds.php%3fSP%3dGH")},
      {"recordings key",
       [](auto& l) { return l.GetRecordingsLink(kServer, kSite, kUser, kCredential, false); },
       sk + Target("servicerds.php%3fSP%3dGH")},
      {"my room ticket", [](auto& l) { return l.GetMyRoomLink(kServer, kSite, kUser, kCredential, true); },
       frame + "TK=t%26k%3d1%2f2&UTF8=1&SubMenu=KXHVN"},
      {"my room key", [](auto& l) { return l.GetMyRoomLink(kServer, kSite, kUser, kCredential, false); },
       frame + "SK=t%26k%3d1%2f2&UTF8=1&SubMenu=KXHVN"},
      {"my meetings", [](auto& l) { return l.GetMyMeetingsLink(kServer, kSite, kUser, kCredential); },
       frame + "TK=t%26k%3d1%2f2&UTF8=1"},
      {"preferences", [](auto& l) { return l.GetPreferencesLink(kServer, kSite, kUser, kCredential); },
       frame + "TK=t%26k%3d1%2f2&UTF8=1&SubMenu=MPSP"},
      {"audio settings ticket",
       [](auto& l) { return l.GetAudioSettingsLink(kServer, kSite, kUser, kCredential, true); },
       frame + "TK=t%26k%3d1%2f2&UTF8=1&SubMenu=KXIMS&Type=audio"},
      {"audio settings key",
       [](auto& l) { return l.GetAudioSettingsLink(kServer, kSite, kUser, kCredential, false); },
       frame + "SK=t%26k%3d1%2f2&UTF8=1&SubMenu=KXIMS&Type=audio"},
      {"forgot password identity service",
       [](auto& l) { return l.GetForgotPasswordLink(kServer, "my site", true); },
       "https://localhost:8443/dispatcher/ZJAuthService.do?cmd=login&siteurl=my+site&from=KX&locale=null"},
      {"forgot password", [](auto& l) { return l.GetForgotPasswordLink(kServer, "my site", false); },
       std::string("https://localhost:8443/my+site/mytavro/site/forgotpwd.php?EFlag=1&Rnd=") + kTick},
      {"change password", [](auto& l) { return l.GetChangePasswordLink(kServer, "my site", kEncryptedUser); },
       "https://localhost:8443/yv3300/mytavro/forgotpwd.do?siteurl=my+site"},
  };
  TolvanRequireLinkBehavior links;
  EXPECT_TRUE(links.IsClassicPlatform());
  ExpectLinks(links, cases);
}

TEST(ZandorLinks, EveryLinkAsTheSiteExpectsIt) {
  const std::string meeting =
      "https://localhost:8443/zandor/kxmeeting.do?username=ann+b%40x.org&ticket=t%26k%3d1%2f2";
  const std::string profile = std::string(
                                  "https://localhost:8443/zandor/profile.do?KX=1&username=ann+b%40x.org&"
                                  "ticket=t%26k%3d1%2f2&IsLogin=1&rnd=") +
                              kTick;
  const std::vector<CLinkCase> cases = {
      {"my room ticket", [](auto& l) { return l.GetMyRoomLink(kServer, kSite, kUser, kCredential, true); },
       profile},
      {"my room key", [](auto& l) { return l.GetMyRoomLink(kServer, kSite, kUser, kCredential, false); },
       profile},
      {"join by number", [](auto& l) { return l.GetJoinByNumberLink(kServer, kSite, kUser, kCredential); },
       meeting + "&action=joinbynumber&rnd=" + kTick},
      {"schedule 0", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 0); },
       meeting + "&action=schedule&rnd=" + kTick},
      {"schedule 3", [](auto& l) { return l.GetScheduleLink(kServer, kSite, kUser, kCredential, 3); },
       meeting + "&action=schedule&rnd=" + kTick},
      {"audio account",
       [](auto& l) { return l.GetAudioAccountLink(kServer, kSite, kUser, kCredential, false); }, profile},
      {"recordings", [](auto& l) { return l.GetRecordingsLink(kServer, kSite, kUser, kCredential, false); },
       meeting + "&action=recording&rnd=" + kTick},
      {"my meetings", [](auto& l) { return l.GetMyMeetingsLink(kServer, kSite, kUser, kCredential); },
       meeting + "&rnd=" + kTick},
      {"preferences", [](auto& l) { return l.GetPreferencesLink(kServer, kSite, kUser, kCredential); },
       profile},
      {"forgot password", [](auto& l) { return l.GetForgotPasswordLink(kServer, kSite, true); },
       "https://localhost:8443/zandor/forgetPw"},
      // The encrypted user name goes out as it was handed out.
      {"change password", [](auto& l) { return l.GetChangePasswordLink(kServer, kSite, kEncryptedUser); },
       std::string("https://localhost:8443/zandor/updatePw?encryptedUserName=AbC+/=&rnd=") + kTick},
      {"audio settings",
       [](auto& l) { return l.GetAudioSettingsLink(kServer, kSite, kUser, kCredential, true); }, ""},
  };
  ZandorRequireLinkBehavior links;
  EXPECT_FALSE(links.IsClassicPlatform());
  ExpectLinks(links, cases);
}

// The newer platform's audio-account and preferences pages are its own room page, whatever a
// further derived link behaviour makes of that.
TEST(ZandorLinks, RoomPageOperationsGoThroughTheRoomLink) {
  struct CCountingLinks : ZandorRequireLinkBehavior {
    std::string GetMyRoomLink(std::string, std::string siteName, std::string, std::string,
                              bool isTicket) override {
      return siteName + (isTicket ? "|ticket" : "|key");
    }
  } links;
  EXPECT_EQ(links.GetAudioAccountLink(kServer, "s1", kUser, kCredential, false), "s1|ticket");
  EXPECT_EQ(links.GetPreferencesLink(kServer, "s2", kUser, kCredential), "s2|ticket");
}

// A server without a port, and one with an address and port, are the links' host as given.
TEST(Links, ServerIsTheHostOfEveryPlatform) {
  TolvanRequireLinkBehavior classic;
  ZandorRequireLinkBehavior newer;
  EXPECT_EQ(classic.GetForgotPasswordLink("site.example", "a", true),
            "https://site.example/dispatcher/ZJAuthService.do?cmd=login&siteurl=a&from=KX&locale=null");
  EXPECT_EQ(newer.GetForgotPasswordLink("127.0.0.2:9443", "a", true),
            "https://127.0.0.2:9443/zandor/forgetPw");
  EXPECT_EQ(classic.GetChangePasswordLink("127.0.0.2:9443", "a", ""),
            "https://127.0.0.2:9443/yv3300/mytavro/forgotpwd.do?siteurl=a");
}

}  // namespace
