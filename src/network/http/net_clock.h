// The millisecond clock of the request records, and a stopwatch around the same counter.
#pragma once

#include <windows.h>

#include "foundation/text/string_ex.h"

// A monotonic millisecond count with a constant offset, from the performance counter anchored once
// per process. Only differences of readings mean anything. Any thread.
unsigned __int64 NowMilliseconds();

// Times one span on the performance counter. One thread at a time.
class CStopwatch {
 public:
  CStopwatch();

  // Both counters = now; elapsed 0. Returns the counter.
  __int64 Start();
  // Stop counter = now; the elapsed seconds and their text are updated. Returns the elapsed
  // microseconds.
  int Stop();
  double ElapsedSeconds() const { return m_dElapsedSeconds; }
  int ElapsedMicroseconds() const { return static_cast<int>(m_dElapsedSeconds * 1000000.0); }
  const CStringEx& ElapsedText() const { return m_strElapsed; }

  // The performance counter now, in seconds.
  static double NowSeconds();
  static void FormatSeconds(double dSeconds, CStringEx& strOut);
  // "%d us" up to 1000, "%.3f ms" up to 1000000, else "%.3f s".
  static void FormatMicroseconds(int nMicroseconds, CStringEx& strOut);

 private:
  __int64 m_nStart = 0;
  __int64 m_nStop = 0;
  double m_dElapsedSeconds = 0;
  CStringEx m_strElapsed;
};
