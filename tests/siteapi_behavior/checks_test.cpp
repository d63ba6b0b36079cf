// The two platforms' feature answers.
#include <windows.h>

#include <gtest/gtest.h>

#include "siteapi/behavior/zandor_behaviors.h"

namespace {

TEST(TolvanChecks, AudioAnswers) {
  TolvanAudioBehavior audio;
  struct CCheck1 {
    DWORD f;
    bool b1, b2, b3, expected;
  };
  for (const CCheck1& c :
       {CCheck1{0x20, true, false, true, false}, CCheck1{0x00, false, false, false, false},
        CCheck1{0x20, false, false, false, true}, CCheck1{0x20, false, true, false, false},
        CCheck1{0x21, true, false, false, true}, CCheck1{0xFF, false, false, true, true}}) {
    EXPECT_EQ(audio.AudioCheck1(5, c.f, c.b1, c.b2, c.b3), c.expected) << c.f << c.b1 << c.b2 << c.b3;
  }
  struct CCheck2 {
    int n;
    DWORD f;
    bool b1, expected;
  };
  for (const CCheck2& c :
       {CCheck2{9, 0x08, false, false}, CCheck2{9, 0x10, true, true}, CCheck2{9, 0x800000, false, false},
        CCheck2{9, 0x04, false, true}, CCheck2{8, 0x800018, false, true}}) {
    EXPECT_EQ(audio.AudioCheck2(c.n, c.f, c.b1), c.expected) << c.n << " " << c.f;
  }
  EXPECT_TRUE(audio.AudioCheck3());
  struct CCheck4 {
    bool b[6];
    bool expected;
  };
  for (const CCheck4& c : {CCheck4{{true, false, true, false, true, true}, false},
                           CCheck4{{true, true, true, true, true, false}, true},
                           CCheck4{{true, true, false, false, false, true}, false},
                           CCheck4{{false, false, false, false, false, false}, true},
                           CCheck4{{false, true, false, false, true, false}, false},
                           CCheck4{{false, true, false, false, false, true}, true}}) {
    EXPECT_EQ(audio.AudioCheck4(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]), c.expected);
  }
}

TEST(TolvanChecks, TelemetryToolsAndToggleAnswers) {
  TolvanTelemetryBehavior telemetry;
  for (const int n : {0x40, 0x41, 0x7FFFFFFF}) EXPECT_TRUE(telemetry.TelemetryCheck(n)) << n;
  for (const int n : {0, 0x3F, 0x80, -0x40, static_cast<int>(0x80000040)})
    EXPECT_FALSE(telemetry.TelemetryCheck(n)) << n;

  TolvanToolsKXBehavior tools;
  EXPECT_TRUE(tools.ToolsCheck1());
  EXPECT_FALSE(tools.ToolsCheck2());
  EXPECT_TRUE(tools.ToolsCheck3());
  EXPECT_FALSE(tools.ToolsCheck4(7));
  EXPECT_TRUE(tools.ToolsCheck4(6));
  EXPECT_TRUE(tools.ToolsCheck4(0));

  TolvanToggleKXBehavior toggle;
  EXPECT_TRUE(toggle.ToggleCheck1() && toggle.ToggleCheck2() && toggle.ToggleCheck3() &&
              toggle.ToggleCheck4() && toggle.ToggleCheck5());
}

// The newer platform answers no to every question but ToolsCheck2, whatever the arguments.
TEST(ZandorChecks, AnswerNoButToolsCheck2) {
  ZandorAudioBehavior audio;
  EXPECT_FALSE(audio.AudioCheck1(0, 0x20, false, false, false));
  EXPECT_FALSE(audio.AudioCheck2(1, 0, true));
  EXPECT_FALSE(audio.AudioCheck3());
  EXPECT_FALSE(audio.AudioCheck4(false, false, false, false, false, false));
  EXPECT_FALSE(ZandorTelemetryBehavior().TelemetryCheck(0x40));
  ZandorToolsKXBehavior tools;
  EXPECT_FALSE(tools.ToolsCheck1());
  EXPECT_TRUE(tools.ToolsCheck2());
  EXPECT_FALSE(tools.ToolsCheck3());
  EXPECT_FALSE(tools.ToolsCheck4(1));
  ZandorToggleKXBehavior toggle;
  EXPECT_FALSE(toggle.ToggleCheck1() || toggle.ToggleCheck2() || toggle.ToggleCheck3() ||
               toggle.ToggleCheck4() || toggle.ToggleCheck5());
}

}  // namespace
