/*
 * Binds a TCP socket to the loopback address and listens on it without accepting, so that a
 * client's connection stays queued where a later poll can see it. The port is known once the
 * constructor has finished, and the URL is built from it.
 */
#include "foundation/xml/loopback_listener.h"

// Winsock brings the rest of the system headers, in the order it needs.
#include <winsock2.h>
//
#include <gtest/gtest.h>

namespace kx::test {

CLoopbackListener::CLoopbackListener() {
  WSADATA data;
  m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof(address);
  // The order matters: bind with port 0 makes the system choose one, and getsockname then reads it
  // back.
  if (m_socket == INVALID_SOCKET || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(m_socket, 4) != 0 ||
      ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ADD_FAILURE() << "no loopback listener: " << ::WSAGetLastError();
    return;
  }
  m_port = ntohs(address.sin_port);
}

CLoopbackListener::~CLoopbackListener() {
  if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
  if (m_started) ::WSACleanup();
}

std::wstring CLoopbackListener::Url(const wchar_t* path) const {
  return L"http://127.0.0.1:" + std::to_wstring(m_port) + path;
}

bool CLoopbackListener::WasContacted() const {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(m_socket, &readable);
  // A zero timeout makes select a poll, so the call never waits.
  timeval now = {0, 0};
  return ::select(0, &readable, nullptr, nullptr, &now) > 0;
}

}  // namespace kx::test
