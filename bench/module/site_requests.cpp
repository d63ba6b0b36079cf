#include "module/site_requests.h"

#include <json/json.h>

#include <memory>

#include "common/site.h"

namespace kx::bench {
namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

}  // namespace

bool LastRequestTo(const std::wstring& path, const std::wstring& site, SentRequest& out) {
  std::wstring query = L"requests?path=" + path;
  if (!site.empty()) query += L"&site=" + site;
  std::string reply;
  if (SiteControl(L"GET", query, "", &reply) != 200) return false;
  Json::Value root;
  std::string errors;
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  if (!reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors)) return false;
  const Json::Value& requests = root["requests"];
  if (!requests.isArray() || requests.empty()) return false;
  const Json::Value& last = requests[requests.size() - 1];
  out.url = SiteOrigin() + Wide(last["url"].asString());
  out.body = last["body"].asString();
  const Json::Value& type = last["headers"]["content-type"];
  out.headers = type.isString() ? L"Content-Type: " + Wide(type.asString()) + L"\r\n" : std::wstring();
  return true;
}

}  // namespace kx::bench
