// Winsock 2 comes after windows.h only when that leaves out the older Winsock.
#define WIN32_LEAN_AND_MEAN
#include "page_server.h"

#include <windows.h>

#include <winsock2.h>

namespace kx::test {
namespace {

// Answers browser requests with pages held in a map, using one accepting thread and one further
// thread per connection. The constructor binds a loopback port and starts AcceptLoop, which hands
// each socket to Answer; Answer reads one request, records it, looks up the page and sends it.
// Pages, records and the list of client threads share m_lock, so Serve and Requests may be called
// while connections are being answered. The destructor ends the threads in the reverse order of
// their start.
const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 401:
      return "Unauthorized";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

CPageServer::CPageServer() {
  WSADATA data;
  ::WSAStartup(MAKEWORD(2, 2), &data);
  m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port is left at 0, so the system picks a free one and several servers can run side by
  // side. getsockname reads it back below.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::listen(m_listener, SOMAXCONN);
  int size = sizeof(address);
  ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
  m_port = ntohs(address.sin_port);
  // The thread starts last because AcceptLoop uses the listener at once.
  m_thread = std::thread([this] { AcceptLoop(); });
}

CPageServer::~CPageServer() {
  ::closesocket(m_listener);
  // Closing the listener makes accept fail, which ends AcceptLoop. It must be joined before the
  // clients are, since it is the one that adds to m_clients.
  if (m_thread.joinable()) m_thread.join();
  for (std::thread& client : m_clients) client.join();
  ::WSACleanup();
}

void CPageServer::Serve(const std::string& path, CPage page) {
  std::lock_guard lock(m_lock);
  m_pages[path] = std::move(page);
}

std::string CPageServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::wstring CPageServer::WideUrl(const std::string& path) const {
  std::string url = Url(path);
  // Widening character by character is right only for ASCII, which these test addresses are.
  return std::wstring(url.begin(), url.end());
}

std::vector<CRequestRecord> CPageServer::Requests() const {
  std::lock_guard lock(m_lock);
  return m_requests;
}

void CPageServer::AcceptLoop() {
  for (;;) {
    SOCKET client = ::accept(m_listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    // A browser opens spare connections that may never carry a request; none may hold up another.
    DWORD timeoutMs = 5000;
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
                 sizeof(timeoutMs));
    std::lock_guard lock(m_lock);
    m_clients.emplace_back([this, client] {
      Answer(client);
      ::closesocket(client);
    });
  }
}

void CPageServer::Answer(std::uintptr_t client) {
  std::string request;
  char chunk[4096];
  size_t headerEnd = std::string::npos;
  // A request may arrive in pieces, so reading goes on until the blank line after the headers.
  while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
    int got = ::recv(client, chunk, sizeof(chunk), 0);
    // A spare connection that times out or closes leaves here, so it never shows up in Requests.
    if (got <= 0) return;
    request.append(chunk, got);
  }
  size_t length = 0;
  size_t at = request.find("Content-Length: ");
  if (at == std::string::npos) at = request.find("content-length: ");
  // The header name with its colon and space is 16 characters long, and stoul stops at the line
  // end. A match beyond headerEnd would be body text and is ignored.
  if (at != std::string::npos && at < headerEnd) length = std::stoul(request.substr(at + 16));
  while (request.size() < headerEnd + 4 + length) {
    int got = ::recv(client, chunk, sizeof(chunk), 0);
    if (got <= 0) break;
    request.append(chunk, got);
  }
  CRequestRecord record;
  size_t space = request.find(' ');
  record.method = request.substr(0, space);
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from index 4 give
  // /a?b=1.
  record.path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
  record.body = request.substr(headerEnd + 4);
  CPage page{404, "", ""};
  {
    std::lock_guard lock(m_lock);
    // Recorded before the reply goes out, so a test that has seen the page load finds its request
    // here.
    m_requests.push_back(record);
    auto found = m_pages.find(record.path.substr(0, record.path.find('?')));
    if (found != m_pages.end()) page = found->second;
  }
  std::string reply =
      "HTTP/1.1 " + std::to_string(page.status) + " " + Reason(page.status) +
      "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: " +
      std::to_string(page.body.size()) + "\r\nConnection: close\r\n" + page.headers + "\r\n" + page.body;
  ::send(client, reply.data(), static_cast<int>(reply.size()), 0);
  ::shutdown(client, SD_SEND);
  // Let the browser read the whole reply before the socket goes.
  while (::recv(client, chunk, sizeof(chunk), 0) > 0) {
  }
}

}  // namespace kx::test
