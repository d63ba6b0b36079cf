#include "websocket.h"

#include <utility>
#include <vector>

namespace kx::devtools {
namespace {

constexpr wchar_t kLoopback[] = L"127.0.0.1";
constexpr wchar_t kAgent[] = L"kx-devtools";
constexpr DWORD kReceiveChunk = 64 * 1024;
constexpr DWORD kHttpOk = 200;

CInternetHandle OpenSession() {
  return CInternetHandle(
      ::WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
}

}  // namespace

std::optional<std::string> HttpRequest(INTERNET_PORT port, const wchar_t* verb, const std::wstring& path) {
  CInternetHandle session = OpenSession();
  if (!session) return std::nullopt;
  CInternetHandle connection(::WinHttpConnect(session.get(), kLoopback, port, 0));
  if (!connection) return std::nullopt;
  CInternetHandle request(
      ::WinHttpOpenRequest(connection.get(), verb, path.c_str(), nullptr, WINHTTP_NO_REFERER, nullptr, 0));
  if (!request) return std::nullopt;
  if (!::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                            0) ||
      !::WinHttpReceiveResponse(request.get(), nullptr))
    return std::nullopt;
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!::WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
      status != kHttpOk)
    return std::nullopt;
  std::string body;
  std::vector<char> chunk(kReceiveChunk);
  DWORD read = 0;
  while (::WinHttpReadData(request.get(), chunk.data(), kReceiveChunk, &read) && read > 0)
    body.append(chunk.data(), read);
  return body;
}

bool CWebSocket::Open(INTERNET_PORT port, const std::wstring& path) {
  m_session = OpenSession();
  if (!m_session) return false;
  m_connection.reset(::WinHttpConnect(m_session.get(), kLoopback, port, 0));
  if (!m_connection) return false;
  CInternetHandle request(::WinHttpOpenRequest(m_connection.get(), L"GET", path.c_str(), nullptr,
                                               WINHTTP_NO_REFERER, nullptr, 0));
  if (!request) return false;
  if (!::WinHttpSetOption(request.get(), WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0)) return false;
  if (!::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                            0) ||
      !::WinHttpReceiveResponse(request.get(), nullptr))
    return false;
  HINTERNET socket = ::WinHttpWebSocketCompleteUpgrade(request.get(), 0);
  if (!socket) return false;
  std::lock_guard lock(m_closeLock);
  m_socket = socket;
  return true;
}

bool CWebSocket::Send(const std::string& text) {
  std::lock_guard lock(m_sendLock);
  HINTERNET socket;
  {
    std::lock_guard closeLock(m_closeLock);
    socket = m_socket;
  }
  if (!socket) return false;
  return ::WinHttpWebSocketSend(socket, WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                                const_cast<char*>(text.data()), static_cast<DWORD>(text.size())) == NO_ERROR;
}

bool CWebSocket::Receive(std::string& message) {
  message.clear();
  std::vector<char> chunk(kReceiveChunk);
  for (;;) {
    HINTERNET socket;
    {
      std::lock_guard closeLock(m_closeLock);
      socket = m_socket;
    }
    if (!socket) return false;
    DWORD read = 0;
    WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
    if (::WinHttpWebSocketReceive(socket, chunk.data(), kReceiveChunk, &read, &type) != NO_ERROR)
      return false;
    switch (type) {
      case WINHTTP_WEB_SOCKET_UTF8_FRAGMENT_BUFFER_TYPE:
        message.append(chunk.data(), read);
        break;
      case WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE:
        message.append(chunk.data(), read);
        return true;
      case WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE:
        return false;
      default:  // binary messages are not part of the protocol
        message.clear();
        break;
    }
  }
}

void CWebSocket::Close() noexcept {
  CInternetHandle socket;
  {
    std::lock_guard lock(m_closeLock);
    socket.reset(std::exchange(m_socket, nullptr));
  }
  // Closing the handle ends a Receive that blocks on another thread; it happens outside the lock.
  socket.reset();
}

}  // namespace kx::devtools
