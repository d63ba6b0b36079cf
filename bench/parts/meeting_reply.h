// A two-list meeting reply as the site's XML service sends it for the meeting-list request: two
// results, and two lists of sessions of which a part repeats between them.
#pragma once

#include <string>

namespace kx::bench {

struct MeetingReply {
  std::wstring text;
  int sessions = 0;  // in both lists together
  int distinct = 0;  // the meetings that the merged list holds
};

// SESSIONS sessions, half in each list; an eighth of them are in both lists.
MeetingReply MakeMeetingReply(int sessions);

}  // namespace kx::bench
