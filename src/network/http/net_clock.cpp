#include "network/http/net_clock.h"

namespace {

struct CClockAnchor {
  double frequency = 1;
  __int64 counter = 0;
  double fileTime = 0;

  CClockAnchor() {
    LARGE_INTEGER value{};
    if (::QueryPerformanceFrequency(&value) && value.QuadPart > 0)
      frequency = static_cast<double>(value.QuadPart);
    ::QueryPerformanceCounter(&value);
    counter = value.QuadPart;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER wide{};
    wide.LowPart = now.dwLowDateTime;
    wide.HighPart = now.dwHighDateTime;
    fileTime = static_cast<double>(wide.QuadPart);
  }
};

const CClockAnchor& Anchor() {
  static const CClockAnchor anchor;
  return anchor;
}

__int64 CounterNow() {
  LARGE_INTEGER value{};
  ::QueryPerformanceCounter(&value);
  return value.QuadPart;
}

double Frequency() {
  LARGE_INTEGER value{};
  return ::QueryPerformanceFrequency(&value) && value.QuadPart > 0 ? static_cast<double>(value.QuadPart)
                                                                   : 1.0;
}

}  // namespace

unsigned __int64 NowMilliseconds() {
  const CClockAnchor& anchor = Anchor();
  const double ticks = static_cast<double>(CounterNow() - anchor.counter) + anchor.fileTime;
  return static_cast<unsigned __int64>(ticks / anchor.frequency * 1000.0);
}

CStopwatch::CStopwatch() { Anchor(); }

__int64 CStopwatch::Start() {
  m_nStart = m_nStop = CounterNow();
  m_dElapsedSeconds = 0;
  return m_nStart;
}

int CStopwatch::Stop() {
  m_nStop = CounterNow();
  m_dElapsedSeconds = static_cast<double>(m_nStop - m_nStart) / Frequency();
  FormatSeconds(m_dElapsedSeconds, m_strElapsed);
  return ElapsedMicroseconds();
}

double CStopwatch::NowSeconds() { return static_cast<double>(CounterNow()) / Frequency(); }

void CStopwatch::FormatSeconds(double dSeconds, CStringEx& strOut) {
  FormatMicroseconds(static_cast<int>(dSeconds * 1000000.0), strOut);
}

void CStopwatch::FormatMicroseconds(int nMicroseconds, CStringEx& strOut) {
  constexpr int kMicrosecondsPerMillisecond = 1000;
  constexpr int kMicrosecondsPerSecond = 1000000;
  if (nMicroseconds <= kMicrosecondsPerMillisecond) {
    strOut.Format(L"%d us", nMicroseconds);
  } else if (nMicroseconds <= kMicrosecondsPerSecond) {
    strOut.Format(L"%.3f ms", static_cast<double>(static_cast<float>(nMicroseconds) / 1000.0f));
  } else {
    strOut.Format(L"%.3f s", static_cast<double>(static_cast<float>(nMicroseconds) / 1000000.0f));
  }
}
