// One page of the shared Chromium, as both browser stand-ins see it: navigations of its frames
// with their HTTP status or network error, each frame's document when it has loaded, and script
// run in a frame's document.
//
// Threading: events arrive on the connection's reader thread, in the order they happened there;
// a consumer hands them to its own thread. Every other member may be called from any thread;
// Evaluate blocks until Chromium answered.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chromium.h"
#include "connection.h"

namespace kx::devtools {

struct CPageEvent {
  enum class Kind {
    NavigationStarting,   // a frame asked for a new document (not for a server redirect)
    NavigationFailed,     // HTTP status of 400 and up, or a network error; the page goes on loading
    FrameNavigated,       // a frame committed its new document
    DocumentComplete,     // a frame's document has loaded, frames before the page that holds them
    NavigationCompleted,  // the top document has loaded, or its navigation failed
    Closed,               // the page is gone
  };
  Kind kind = Kind::Closed;
  std::string frameId;
  std::string url;
  bool isTop = false;
  int httpStatus = 0;    // status of the document's reply; 0 when there was none
  std::string netError;  // Chromium's error text ("net::ERR_CONNECTION_REFUSED"); empty when none
  std::string postData;  // body of a navigation that posts a form
  bool success = false;  // NavigationCompleted: no failure on the way
};

class CDevToolsPage {
 public:
  using EventHandler = std::function<void(const CPageEvent& event)>;

  // A new blank page in the shared Chromium, with its events going to onEvent. Nothing when
  // Chromium cannot be started or refuses a page.
  static std::unique_ptr<CDevToolsPage> Open(EventHandler onEvent);

  CDevToolsPage(const CDevToolsPage&) = delete;
  CDevToolsPage& operator=(const CDevToolsPage&) = delete;
  // Closes the page; no event arrives after this returns.
  ~CDevToolsPage();

  // Starts a top-level navigation; its course arrives as events.
  void Navigate(const std::string& url);
  // Runs script in the document of a frame (the top one for an empty id) and gives its value.
  CReply Evaluate(const std::string& frameId, const std::string& expression);
  // The same without waiting; onReply runs on the reader thread.
  void EvaluateAsync(const std::string& frameId, const std::string& expression,
                     CDevToolsConnection::ReplyHandler onReply);

  // Runs script in the top document as a page's own script would and gives its value as JSON
  // text, as JSON.stringify makes it ("null" when there is none or it has no JSON form).
  // onReply runs on the reader thread; FALSE there when the script threw or the page is gone.
  void EvaluateToJsonAsync(const std::string& expression,
                           std::function<void(bool ok, const std::string& json)> onReply);
  // The title the browser shows for the page: the document's, else its address.
  std::string Title();

  const std::string& TopFrameId() const { return m_topFrameId; }
  // The URL of a frame's current document; empty for an unknown frame.
  std::string FrameUrl(const std::string& frameId) const;
  // The frames directly inside a frame, in the order they were attached.
  std::vector<std::string> ChildFrames(const std::string& frameId) const;

 private:
  struct CFrame {
    std::string parentId;
    std::string url;
    std::string loaderId;
    int contextId = 0;
    int httpStatus = 0;
    std::string netError;
    unsigned long long order = 0;
  };

  CDevToolsPage() = default;
  void OnEvent(const std::string& method, const Json::Value& params);
  void Emit(CPageEvent event);
  Json::Value EvaluateParams(const std::string& frameId, const std::string& expression) const;

  std::shared_ptr<CChromium> m_chromium;
  std::string m_targetId;
  std::string m_topFrameId;
  CDevToolsConnection m_connection;
  EventHandler m_onEvent;

  mutable std::mutex m_lock;
  std::map<std::string, CFrame> m_frames;
  std::map<std::string, std::string> m_requestFrames;  // navigation request id -> frame id
  unsigned long long m_nextOrder = 0;
  bool m_ready = false;
  bool m_closing = false;
};

}  // namespace kx::devtools
