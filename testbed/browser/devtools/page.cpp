#include "page.h"

#include <algorithm>

namespace kx::devtools {
namespace {

constexpr int kFirstFailingStatus = 400;
constexpr char kDocument[] = "Document";
constexpr char kAborted[] = "net::ERR_ABORTED";
constexpr char kLoadLifecycle[] = "load";
constexpr char kJsonGroup[] = "kx-json";
constexpr char kJsonNull[] = "null";

std::string FullUrl(const Json::Value& frame) {
  return frame.get("url", "").asString() + frame.get("urlFragment", "").asString();
}

}  // namespace

std::unique_ptr<CDevToolsPage> CDevToolsPage::Open(EventHandler onEvent) {
  std::shared_ptr<CChromium> chromium = CChromium::Acquire();
  if (!chromium) return nullptr;
  std::optional<CTarget> target = chromium->NewPage();
  if (!target) return nullptr;
  std::unique_ptr<CDevToolsPage> page(new CDevToolsPage());
  page->m_chromium = chromium;
  page->m_targetId = target->id;
  page->m_topFrameId = target->id;  // a page target's id is that of its top frame
  page->m_onEvent = std::move(onEvent);
  page->m_frames[target->id] = CFrame{};
  CDevToolsPage* self = page.get();
  if (!page->m_connection.Open(
          chromium->Port(), target->path,
          [self](const std::string& method, const Json::Value& params) { self->OnEvent(method, params); })) {
    chromium->ClosePage(target->id);
    return nullptr;
  }
  Json::Value lifecycle;
  lifecycle["enabled"] = true;
  for (auto [method, params] : {std::pair<const char*, Json::Value>{"Page.enable", Json::objectValue},
                                {"Network.enable", Json::objectValue},
                                {"Runtime.enable", Json::objectValue},
                                {"Page.setLifecycleEventsEnabled", lifecycle}}) {
    if (!page->m_connection.Call(method, params).ok) return nullptr;
  }
  // What the blank page reported while the domains were enabled is no navigation of its user.
  std::lock_guard lock(page->m_lock);
  page->m_ready = true;
  return page;
}

CDevToolsPage::~CDevToolsPage() {
  {
    std::lock_guard lock(m_lock);
    m_closing = true;
  }
  if (m_chromium) m_chromium->ClosePage(m_targetId);
  m_connection.Close();
}

void CDevToolsPage::Navigate(const std::string& url) {
  Json::Value params;
  params["url"] = url;
  m_connection.Send("Page.navigate", params);
}

Json::Value CDevToolsPage::EvaluateParams(const std::string& frameId, const std::string& expression) const {
  Json::Value params;
  params["expression"] = expression;
  params["returnByValue"] = true;
  std::lock_guard lock(m_lock);
  auto frame = m_frames.find(frameId.empty() ? m_topFrameId : frameId);
  if (frame != m_frames.end() && frame->second.contextId != 0)
    params["contextId"] = frame->second.contextId;
  else if (!frameId.empty() && frameId != m_topFrameId)
    return Json::nullValue;  // a frame without document
  return params;
}

void CDevToolsPage::EvaluateAsync(const std::string& frameId, const std::string& expression,
                                  CDevToolsConnection::ReplyHandler onReply) {
  Json::Value params = EvaluateParams(frameId, expression);
  if (params.isNull()) {
    onReply(CReply{false, {}, "the frame has no document"});
    return;
  }
  m_connection.Send("Runtime.evaluate", params, [onReply = std::move(onReply)](const CReply& reply) {
    if (!reply.ok) return onReply(reply);
    if (reply.result.isMember("exceptionDetails")) {
      const Json::Value& details = reply.result["exceptionDetails"];
      return onReply(
          CReply{false, {}, details["exception"].get("description", details.get("text", "")).asString()});
    }
    onReply(CReply{true, reply.result["result"], {}});
  });
}

CReply CDevToolsPage::Evaluate(const std::string& frameId, const std::string& expression) {
  Json::Value params = EvaluateParams(frameId, expression);
  if (params.isNull()) return CReply{false, {}, "the frame has no document"};
  CReply reply = m_connection.Call("Runtime.evaluate", params);
  if (!reply.ok) return reply;
  if (reply.result.isMember("exceptionDetails")) {
    const Json::Value& details = reply.result["exceptionDetails"];
    return CReply{false, {}, details["exception"].get("description", details.get("text", "")).asString()};
  }
  return CReply{true, reply.result["result"], {}};
}

void CDevToolsPage::EvaluateToJsonAsync(const std::string& expression,
                                        std::function<void(bool ok, const std::string& json)> onReply) {
  Json::Value params;
  params["expression"] = expression;
  params["objectGroup"] = kJsonGroup;
  // The value stays in the page, so that JSON.stringify sees it with its own order of members.
  m_connection.Send("Runtime.evaluate", params, [this, onReply = std::move(onReply)](const CReply& reply) {
    if (!reply.ok || reply.result.isMember("exceptionDetails")) return onReply(false, kJsonNull);
    const Json::Value& value = reply.result["result"];
    if (!value.isMember("objectId")) {
      if (!value.isMember("value")) return onReply(true, kJsonNull);  // undefined
      Json::StreamWriterBuilder writer;
      writer["indentation"] = "";
      writer["emitUTF8"] = true;
      return onReply(true, Json::writeString(writer, value["value"]));
    }
    Json::Value call;
    call["objectId"] = value["objectId"];
    call["functionDeclaration"] =
        "function() { const json = JSON.stringify(this); return json === undefined ? 'null' : json; }";
    call["returnByValue"] = true;
    m_connection.Send("Runtime.callFunctionOn", call, [this, onReply](const CReply& stringified) {
      Json::Value release;
      release["objectGroup"] = kJsonGroup;
      m_connection.Send("Runtime.releaseObjectGroup", release);
      if (!stringified.ok || stringified.result.isMember("exceptionDetails")) return onReply(true, kJsonNull);
      onReply(true, stringified.result["result"].get("value", kJsonNull).asString());
    });
  });
}

std::string CDevToolsPage::Title() {
  CReply info = m_connection.Call("Target.getTargetInfo");
  if (info.ok) return info.result["targetInfo"].get("title", "").asString();
  CReply title = Evaluate("", "document.title");
  return title.ok ? title.result.get("value", "").asString() : std::string();
}

std::string CDevToolsPage::FrameUrl(const std::string& frameId) const {
  std::lock_guard lock(m_lock);
  auto frame = m_frames.find(frameId);
  return frame == m_frames.end() ? std::string() : frame->second.url;
}

std::vector<std::string> CDevToolsPage::ChildFrames(const std::string& frameId) const {
  std::lock_guard lock(m_lock);
  std::vector<std::pair<unsigned long long, std::string>> children;
  for (const auto& [id, frame] : m_frames)
    if (frame.parentId == frameId && id != frameId) children.emplace_back(frame.order, id);
  std::sort(children.begin(), children.end());
  std::vector<std::string> ids;
  for (auto& child : children) ids.push_back(child.second);
  return ids;
}

void CDevToolsPage::Emit(CPageEvent event) {
  {
    std::lock_guard lock(m_lock);
    if (m_closing || !m_ready) return;
  }
  event.isTop = event.frameId == m_topFrameId;
  if (m_onEvent) m_onEvent(event);
}

void CDevToolsPage::OnEvent(const std::string& method, const Json::Value& params) {
  using Kind = CPageEvent::Kind;
  if (method.empty()) return Emit(CPageEvent{Kind::Closed});

  if (method == "Network.requestWillBeSent") {
    if (params.get("type", "").asString() != kDocument) return;
    std::string frameId = params.get("frameId", "").asString();
    const Json::Value& request = params["request"];
    {
      std::lock_guard lock(m_lock);
      m_requestFrames[params.get("requestId", "").asString()] = frameId;
      if (params.isMember("redirectResponse")) return;  // a server redirect of the same navigation
      CFrame& frame = m_frames[frameId];
      frame.httpStatus = 0;
      frame.netError.clear();
    }
    CPageEvent event{Kind::NavigationStarting, frameId,
                     request.get("url", "").asString() + request.get("urlFragment", "").asString()};
    event.postData = request.get("postData", "").asString();
    return Emit(std::move(event));
  }

  if (method == "Network.responseReceived") {
    if (params.get("type", "").asString() != kDocument) return;
    std::string frameId = params.get("frameId", "").asString();
    const Json::Value& response = params["response"];
    int status = response.get("status", 0).asInt();
    {
      std::lock_guard lock(m_lock);
      m_frames[frameId].httpStatus = status;
    }
    if (status < kFirstFailingStatus) return;
    CPageEvent event{Kind::NavigationFailed, frameId, response.get("url", "").asString()};
    event.httpStatus = status;
    return Emit(std::move(event));
  }

  if (method == "Network.loadingFailed") {
    if (params.get("type", "").asString() != kDocument) return;
    std::string errorText = params.get("errorText", "").asString();
    // A navigation that another one replaced, or that became a download, did not fail.
    if (params.get("canceled", false).asBool() || errorText == kAborted) return;
    std::string frameId;
    std::string url;
    {
      std::lock_guard lock(m_lock);
      auto request = m_requestFrames.find(params.get("requestId", "").asString());
      if (request == m_requestFrames.end()) return;
      frameId = request->second;
      m_frames[frameId].netError = errorText;
      url = m_frames[frameId].url;
    }
    CPageEvent event{Kind::NavigationFailed, frameId, url};
    event.netError = errorText;
    return Emit(std::move(event));
  }

  if (method == "Page.frameAttached") {
    std::lock_guard lock(m_lock);
    CFrame& frame = m_frames[params.get("frameId", "").asString()];
    frame.parentId = params.get("parentFrameId", "").asString();
    frame.order = ++m_nextOrder;
    return;
  }

  if (method == "Page.frameDetached") {
    std::lock_guard lock(m_lock);
    std::string frameId = params.get("frameId", "").asString();
    if (frameId != m_topFrameId) m_frames.erase(frameId);
    return;
  }

  if (method == "Page.frameNavigated") {
    const Json::Value& frame = params["frame"];
    std::string frameId = frame.get("id", "").asString();
    // An error page stands for the address that could not be reached.
    std::string url = frame.isMember("unreachableUrl") ? frame["unreachableUrl"].asString() : FullUrl(frame);
    {
      std::lock_guard lock(m_lock);
      CFrame& known = m_frames[frameId];
      if (known.order == 0) known.order = ++m_nextOrder;
      known.parentId = frame.get("parentId", "").asString();
      known.url = url;
      known.loaderId = frame.get("loaderId", "").asString();
    }
    return Emit(CPageEvent{Kind::FrameNavigated, frameId, url});
  }

  if (method == "Page.navigatedWithinDocument") {
    std::lock_guard lock(m_lock);
    auto frame = m_frames.find(params.get("frameId", "").asString());
    if (frame != m_frames.end()) frame->second.url = params.get("url", "").asString();
    return;
  }

  if (method == "Page.lifecycleEvent") {
    if (params.get("name", "").asString() != kLoadLifecycle) return;
    std::string frameId = params.get("frameId", "").asString();
    CPageEvent loaded{Kind::DocumentComplete, frameId};
    CPageEvent completed{Kind::NavigationCompleted, frameId};
    {
      std::lock_guard lock(m_lock);
      auto frame = m_frames.find(frameId);
      if (frame == m_frames.end()) return;
      // A late event of a document that is already replaced.
      if (!frame->second.loaderId.empty() && params.get("loaderId", "").asString() != frame->second.loaderId)
        return;
      loaded.url = completed.url = frame->second.url;
      completed.httpStatus = frame->second.httpStatus;
      completed.netError = frame->second.netError;
      completed.success = completed.httpStatus < kFirstFailingStatus && completed.netError.empty();
    }
    Emit(loaded);
    if (frameId == m_topFrameId) Emit(completed);
    return;
  }

  if (method == "Runtime.executionContextCreated") {
    const Json::Value& context = params["context"];
    const Json::Value& aux = context["auxData"];
    if (!aux.get("isDefault", false).asBool()) return;
    std::lock_guard lock(m_lock);
    m_frames[aux.get("frameId", "").asString()].contextId = context.get("id", 0).asInt();
    return;
  }

  if (method == "Runtime.executionContextDestroyed") {
    int id = params.get("executionContextId", 0).asInt();
    std::lock_guard lock(m_lock);
    for (auto& [frameId, frame] : m_frames)
      if (frame.contextId == id) frame.contextId = 0;
    return;
  }

  if (method == "Runtime.executionContextsCleared") {
    std::lock_guard lock(m_lock);
    for (auto& [frameId, frame] : m_frames) frame.contextId = 0;
  }
}

}  // namespace kx::devtools
