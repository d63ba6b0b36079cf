#include "connection.h"

#include <memory>

namespace kx::devtools {
namespace {

std::string ToJson(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

bool ParseJson(const std::string& text, Json::Value& value) {
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

}  // namespace

bool CDevToolsConnection::Open(INTERNET_PORT port, const std::wstring& path, EventHandler onEvent) {
  if (!m_socket.Open(port, path)) return false;
  m_onEvent = std::move(onEvent);
  {
    std::lock_guard lock(m_lock);
    m_open = true;
  }
  m_reader = std::thread([this] { ReadLoop(); });
  return true;
}

bool CDevToolsConnection::IsOpen() const {
  std::lock_guard lock(m_lock);
  return m_open;
}

void CDevToolsConnection::Send(const std::string& method, const Json::Value& params, ReplyHandler onReply) {
  Json::Value command;
  {
    std::lock_guard lock(m_lock);
    if (!m_open) {
      if (onReply) onReply(CReply{false, {}, "connection closed"});
      return;
    }
    command["id"] = m_nextId;
    m_pending[m_nextId++] = std::move(onReply);
  }
  command["method"] = method;
  command["params"] = params;
  if (!m_socket.Send(ToJson(command))) FailPending("send failed");
}

CReply CDevToolsConnection::Call(const std::string& method, const Json::Value& params, DWORD timeoutMs) {
  if (std::this_thread::get_id() == m_reader.get_id())
    return CReply{false, {}, "called on the reader thread"};
  struct Waiter {
    std::mutex lock;
    std::condition_variable done;
    bool arrived = false;
    CReply reply;
  };
  auto waiter = std::make_shared<Waiter>();
  Send(method, params, [waiter](const CReply& reply) {
    std::lock_guard lock(waiter->lock);
    waiter->reply = reply;
    waiter->arrived = true;
    waiter->done.notify_all();
  });
  std::unique_lock lock(waiter->lock);
  if (!waiter->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return waiter->arrived; }))
    return CReply{false, {}, "no reply in time"};
  return waiter->reply;
}

void CDevToolsConnection::ReadLoop() {
  std::string message;
  while (m_socket.Receive(message)) {
    try {
      Dispatch(message);
    } catch (...) {
      // A reply that is not what its handler expected; the session goes on.
    }
  }
  {
    std::lock_guard lock(m_lock);
    m_open = false;
  }
  try {
    FailPending("connection closed");
    if (m_onEvent) m_onEvent("", Json::Value());  // the end of the session
  } catch (...) {
  }
}

void CDevToolsConnection::Dispatch(const std::string& message) {
  Json::Value value;
  if (!ParseJson(message, value) || !value.isObject()) return;
  if (value.isMember("id")) {
    ReplyHandler handler;
    {
      std::lock_guard lock(m_lock);
      auto it = m_pending.find(value["id"].asInt());
      if (it == m_pending.end()) return;
      handler = std::move(it->second);
      m_pending.erase(it);
    }
    if (!handler) return;
    if (value.isMember("error"))
      handler(CReply{false, {}, value["error"].get("message", "error").asString()});
    else
      handler(CReply{true, value["result"], {}});
    return;
  }
  if (m_onEvent && value["method"].isString()) m_onEvent(value["method"].asString(), value["params"]);
}

void CDevToolsConnection::FailPending(const std::string& why) {
  std::map<int, ReplyHandler> pending;
  {
    std::lock_guard lock(m_lock);
    pending.swap(m_pending);
  }
  for (auto& [id, handler] : pending)
    if (handler) handler(CReply{false, {}, why});
}

void CDevToolsConnection::Close() {
  m_socket.Close();
  if (m_reader.joinable()) {
    if (m_reader.get_id() == std::this_thread::get_id())
      m_reader.detach();
    else
      m_reader.join();
  }
}

}  // namespace kx::devtools
