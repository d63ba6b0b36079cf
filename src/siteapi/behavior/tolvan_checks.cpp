// The classic platform's feature answers.
#include <windows.h>

#include "siteapi/behavior/tolvan_behaviors.h"

namespace {

// Answers the classic platform's feature questions from the arguments and the constants below,
// with nothing remembered between calls. Some checks combine bit tests and numbers with the
// caller's flags; the rest are constants.
constexpr DWORD kAudioCheck1Flag = 0x20;
constexpr int kAudioCheck2Number = 9;
constexpr DWORD kAudioCheck2Flags = 0x800018;
constexpr int kTelemetryFlag = 0x40;
constexpr int kToolsCheck4Excluded = 7;

}  // namespace

// b1 together with b3 refuses before the flag is looked at. Otherwise bit 0x20 must be set and b2
// clear: f = 0x21 with all three bools false gives true, f = 0x01 gives false.
bool TolvanAudioBehavior::AudioCheck1(int /*n*/, DWORD f, bool b1, bool b2, bool b3) {
  if (b1 && b3) return false;
  if ((f & kAudioCheck1Flag) == 0) return false;
  return !b2;
}

// b1 counts only for n = 9 with at least one of the three mask bits (0x800000, 0x10, 0x08) set. So
// n = 9, f = 0x08 returns b1, while n = 9, f = 0x04 and n = 8, f = 0x08 both return true.
bool TolvanAudioBehavior::AudioCheck2(int n, DWORD f, bool b1) {
  if (n == kAudioCheck2Number && (f & kAudioCheck2Flags) != 0) return b1;
  return true;
}

bool TolvanAudioBehavior::AudioCheck3() { return true; }

// b1 decides which flags matter: when set, b3, b4 and b5; when clear, b2 and b6.
bool TolvanAudioBehavior::AudioCheck4(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6) {
  if (b1) return (b3 && !b4) ? false : b5;
  return !b2 ? true : b6;
}

// The n > 0 test is needed because negative numbers can carry the bit too: -1 has all bits set and
// would pass the mask alone. 0x41 gives true, 0x80 gives false.
bool TolvanTelemetryBehavior::TelemetryCheck(int n) { return n > 0 && (n & kTelemetryFlag) != 0; }

bool TolvanToolsKXBehavior::ToolsCheck1() { return true; }
bool TolvanToolsKXBehavior::ToolsCheck2() { return false; }
bool TolvanToolsKXBehavior::ToolsCheck3() { return true; }
bool TolvanToolsKXBehavior::ToolsCheck4(int n) { return n != kToolsCheck4Excluded; }

bool TolvanToggleKXBehavior::ToggleCheck1() { return true; }
bool TolvanToggleKXBehavior::ToggleCheck2() { return true; }
bool TolvanToggleKXBehavior::ToggleCheck3() { return true; }
bool TolvanToggleKXBehavior::ToggleCheck4() { return true; }
bool TolvanToggleKXBehavior::ToggleCheck5() { return true; }
