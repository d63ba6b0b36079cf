// A plain-TCP server on a loopback address for the requests the TLS site cannot take: it answers
// every connection with the same bytes, closes it, and keeps the head and body of each request it read.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx::test {

class CPlainHttpServer {
 public:
  // Port 0 lets the system choose. Ready() tells whether the address could be had.
  CPlainHttpServer(const char* address, unsigned short port, std::string reply);
  ~CPlainHttpServer();
  CPlainHttpServer(const CPlainHttpServer&) = delete;
  CPlainHttpServer& operator=(const CPlainHttpServer&) = delete;

  bool Ready() const { return m_ready; }
  unsigned short Port() const { return m_port; }
  // The request head (up to its empty line) of each connection so far, in order.
  std::vector<std::string> Heads() const;
  // The body of each request (as long as its Content-Length said), in the same order.
  std::vector<std::string> Bodies() const;

 private:
  void Serve();
  void Answer(std::uintptr_t connection);

  std::string m_reply;
  std::uintptr_t m_socket = ~std::uintptr_t{0};  // a SOCKET
  // Kept as plain pointers, so that this header needs no system header (Winsock comes first).
  void* m_hAccept = nullptr;  // an event, signalled when a connection waits
  void* m_hStop = nullptr;
  unsigned short m_port = 0;
  bool m_started = false;
  bool m_ready = false;
  mutable std::mutex m_lock;
  std::vector<std::string> m_heads;
  std::vector<std::string> m_bodies;
  std::thread m_thread;
};

}  // namespace kx::test
