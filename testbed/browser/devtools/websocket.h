// A WebSocket client over WinHTTP, and the plain HTTP requests of the DevTools endpoint, for
// loopback only. One thread may receive while another sends; sends are serialised here.
#pragma once

#include <windows.h>

#include <winhttp.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kx::devtools {

struct InternetHandleDeleter {
  void operator()(HINTERNET handle) const noexcept { ::WinHttpCloseHandle(handle); }
};
using CInternetHandle = std::unique_ptr<void, InternetHandleDeleter>;

// One HTTP request to 127.0.0.1:port; the body of a 200 reply, nothing otherwise.
std::optional<std::string> HttpRequest(INTERNET_PORT port, const wchar_t* verb, const std::wstring& path);

class CWebSocket {
 public:
  CWebSocket() = default;
  CWebSocket(const CWebSocket&) = delete;
  CWebSocket& operator=(const CWebSocket&) = delete;
  ~CWebSocket() { Close(); }

  // Opens ws://127.0.0.1:port/path. FALSE when the upgrade failed.
  bool Open(INTERNET_PORT port, const std::wstring& path);
  // Sends one text message; FALSE when the socket is gone.
  bool Send(const std::string& text);
  // Blocks for the next whole text message; FALSE when the socket closed or failed.
  bool Receive(std::string& message);
  // Ends a blocked Receive on another thread; the socket cannot be used again.
  void Close() noexcept;

 private:
  CInternetHandle m_session;
  CInternetHandle m_connection;
  std::mutex m_sendLock;
  std::mutex m_closeLock;
  HINTERNET m_socket = nullptr;  // closed under m_closeLock
};

}  // namespace kx::devtools
