#include "plain_http_server.h"

// Winsock brings the rest of the system headers, in the order it needs.
#include <winsock2.h>
//
#include <ws2tcpip.h>

#include <cstdlib>

namespace kx::test {

CPlainHttpServer::CPlainHttpServer(const char* address, unsigned short port, std::string reply)
    : m_reply(std::move(reply)) {
  WSADATA data;
  m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in where = {};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  int size = sizeof(where);
  m_hAccept = ::WSACreateEvent();
  m_hStop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (m_socket == INVALID_SOCKET || ::inet_pton(AF_INET, address, &where.sin_addr) != 1 ||
      ::bind(m_socket, reinterpret_cast<sockaddr*>(&where), size) != 0 || ::listen(m_socket, 8) != 0 ||
      ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&where), &size) != 0 ||
      ::WSAEventSelect(m_socket, m_hAccept, FD_ACCEPT) != 0) {
    return;
  }
  m_port = ntohs(where.sin_port);
  m_ready = true;
  m_thread = std::thread([this] { Serve(); });
}

CPlainHttpServer::~CPlainHttpServer() {
  ::SetEvent(m_hStop);
  if (m_thread.joinable()) m_thread.join();
  if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
  ::WSACloseEvent(m_hAccept);
  ::CloseHandle(m_hStop);
  if (m_started) ::WSACleanup();
}

std::vector<std::string> CPlainHttpServer::Heads() const {
  const std::lock_guard<std::mutex> guard(m_lock);
  return m_heads;
}

std::vector<std::string> CPlainHttpServer::Bodies() const {
  const std::lock_guard<std::mutex> guard(m_lock);
  return m_bodies;
}

void CPlainHttpServer::Serve() {
  const HANDLE handles[] = {m_hStop, m_hAccept};
  while (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
    ::WSAResetEvent(m_hAccept);
    for (;;) {
      const SOCKET connection = ::accept(m_socket, nullptr, nullptr);
      if (connection == INVALID_SOCKET) break;
      Answer(connection);
    }
  }
}

void CPlainHttpServer::Answer(std::uintptr_t connection) {
  const SOCKET s = connection;
  // The accepted socket inherits the listener's event selection: make it blocking again.
  ::WSAEventSelect(s, nullptr, 0);
  u_long blocking = 0;
  ::ioctlsocket(s, FIONBIO, &blocking);
  std::string head;
  char chunk[1024];
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int got = ::recv(s, chunk, sizeof(chunk), 0);
    if (got <= 0) break;
    head.append(chunk, got);
  }
  const size_t headEnd = head.find("\r\n\r\n");
  std::string body = headEnd == std::string::npos ? std::string() : head.substr(headEnd + 4);
  const size_t length = head.find("Content-Length: ");
  const size_t expected = length == std::string::npos || length > headEnd
                              ? 0
                              : std::strtoul(head.c_str() + length + 16, nullptr, 10);
  while (body.size() < expected) {
    const int got = ::recv(s, chunk, sizeof(chunk), 0);
    if (got <= 0) break;
    body.append(chunk, got);
  }
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_heads.push_back(head.substr(0, headEnd));
    m_bodies.push_back(std::move(body));
  }
  if (!m_reply.empty()) ::send(s, m_reply.data(), static_cast<int>(m_reply.size()), 0);
  ::shutdown(s, SD_BOTH);
  ::closesocket(s);
}

}  // namespace kx::test
