// The newer platform's feature answers: it offers none of the classic platform's features but the
// one of ToolsCheck2.
#include <windows.h>

#include "siteapi/behavior/zandor_behaviors.h"

// Answers with constants only: no argument is read and no classic version is called. The
// parameters stay unnamed but must keep their types, as the signatures have to match the classic
// ones they override.
bool ZandorAudioBehavior::AudioCheck1(int, DWORD, bool, bool, bool) { return false; }
bool ZandorAudioBehavior::AudioCheck2(int, DWORD, bool) { return false; }
bool ZandorAudioBehavior::AudioCheck3() { return false; }
bool ZandorAudioBehavior::AudioCheck4(bool, bool, bool, bool, bool, bool) { return false; }

bool ZandorTelemetryBehavior::TelemetryCheck(int) { return false; }

bool ZandorToolsKXBehavior::ToolsCheck1() { return false; }
// The one check that is true here and false on the classic platform, so it cannot be folded into a
// common "all off" answer.
bool ZandorToolsKXBehavior::ToolsCheck2() { return true; }
bool ZandorToolsKXBehavior::ToolsCheck3() { return false; }
bool ZandorToolsKXBehavior::ToolsCheck4(int) { return false; }

bool ZandorToggleKXBehavior::ToggleCheck1() { return false; }
bool ZandorToggleKXBehavior::ToggleCheck2() { return false; }
bool ZandorToggleKXBehavior::ToggleCheck3() { return false; }
bool ZandorToggleKXBehavior::ToggleCheck4() { return false; }
bool ZandorToggleKXBehavior::ToggleCheck5() { return false; }
