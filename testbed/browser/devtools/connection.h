// One DevTools protocol session over a WebSocket: numbered commands with their replies, and the
// events of the session in the order Chromium sent them.
//
// Threading: a reader thread of the connection runs the event handler and every reply handler;
// they must not wait for another reply (Call refuses on that thread). Send and Call may be used
// from any other thread.
#pragma once

#include <windows.h>

#include <json/json.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "websocket.h"

namespace kx::devtools {

struct CReply {
  bool ok = false;
  Json::Value result;  // the command's result object when ok
  std::string error;   // the protocol's error message otherwise
};

class CDevToolsConnection {
 public:
  using EventHandler = std::function<void(const std::string& method, const Json::Value& params)>;
  using ReplyHandler = std::function<void(const CReply& reply)>;

  static constexpr DWORD kDefaultTimeoutMs = 15000;

  CDevToolsConnection() = default;
  CDevToolsConnection(const CDevToolsConnection&) = delete;
  CDevToolsConnection& operator=(const CDevToolsConnection&) = delete;
  ~CDevToolsConnection() { Close(); }

  // Connects to ws://127.0.0.1:port/path and starts reading. FALSE when it cannot connect.
  bool Open(INTERNET_PORT port, const std::wstring& path, EventHandler onEvent);
  // Sends a command. onReply runs on the reader thread, or at once with an error when the
  // connection is closed.
  void Send(const std::string& method, const Json::Value& params, ReplyHandler onReply = {});
  // Sends a command and waits for its reply, at most timeoutMs.
  CReply Call(const std::string& method, const Json::Value& params = Json::objectValue,
              DWORD timeoutMs = kDefaultTimeoutMs);
  // Stops reading; pending replies fail. Safe to call more than once.
  void Close();
  // FALSE once the socket closed, from either side.
  bool IsOpen() const;

 private:
  void ReadLoop();
  void Dispatch(const std::string& message);
  void FailPending(const std::string& why);

  CWebSocket m_socket;
  EventHandler m_onEvent;
  std::thread m_reader;
  mutable std::mutex m_lock;
  std::map<int, ReplyHandler> m_pending;
  int m_nextId = 1;
  bool m_open = false;
};

}  // namespace kx::devtools
