// A tiny HTTP server on 127.0.0.1 for the browser tests: serves scripted pages by path and
// records the requests it got. Each connection gets one reply and is closed.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx::test {

struct CPage {
  int status = 200;
  std::string body;
  std::string headers;  // further header lines, each ending in "\r\n"
};

struct CRequestRecord {
  std::string method;
  std::string path;  // with the query
  std::string body;
};

class CPageServer {
 public:
  CPageServer();
  ~CPageServer();
  CPageServer(const CPageServer&) = delete;
  CPageServer& operator=(const CPageServer&) = delete;

  // Replies for a path (without query); unknown paths get 404 with an empty body.
  void Serve(const std::string& path, CPage page);
  // http://127.0.0.1:port + path
  std::string Url(const std::string& path) const;
  std::wstring WideUrl(const std::string& path) const;
  std::vector<CRequestRecord> Requests() const;

 private:
  void AcceptLoop();
  void Answer(std::uintptr_t client);

  std::uintptr_t m_listener = ~std::uintptr_t{0};  // a SOCKET
  int m_port = 0;
  std::thread m_thread;
  std::vector<std::thread> m_clients;
  mutable std::mutex m_lock;
  std::map<std::string, CPage> m_pages;
  std::vector<CRequestRecord> m_requests;
};

}  // namespace kx::test
