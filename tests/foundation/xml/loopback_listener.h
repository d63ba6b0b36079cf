// A TCP listener on 127.0.0.1 that tells whether anybody connected to it.
#pragma once

#include <cstdint>
#include <string>

namespace kx::test {

// A TCP listener on 127.0.0.1 with a port of the system's choosing.
class CLoopbackListener {
 public:
  CLoopbackListener();
  ~CLoopbackListener();
  CLoopbackListener(const CLoopbackListener&) = delete;
  CLoopbackListener& operator=(const CLoopbackListener&) = delete;

  unsigned short Port() const { return m_port; }
  std::wstring Url(const wchar_t* path) const;
  // True when a connection waits to be accepted now.
  bool WasContacted() const;

 private:
  std::uintptr_t m_socket = ~std::uintptr_t{0};  // a SOCKET; INVALID_SOCKET until made
  unsigned short m_port = 0;
  bool m_started = false;
};

}  // namespace kx::test
