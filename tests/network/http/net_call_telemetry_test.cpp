// The "NetCall" record of a request, as the suite's telemetry service receives it in its own
// process, and the same request without that service.
#include <windows.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "foundation/telemetry/telemetry_server.h"
#include "http_test_support.h"

namespace kx::test {
namespace {

// A page whose path the record list knows; the site answers it as scripted.
constexpr wchar_t kKnownPath[] = L"/acme/kx.php";
// Quote, backslash and a control character before the first "&": the record's request text.
constexpr char kBody[] = "say=\"hi\\\t\"&x=1";

bool ParseStrictJson(const std::string& text, Json::Value& root) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
}

TEST(NetCallTelemetry, ARequestWorksWithoutTheServiceAndIsRecordedAsValidJsonWithIt) {
  ASSERT_FALSE(SiteOrigin().empty()) << "KX_SITE_URL is not set: run the tests through ./dev";
  ASSERT_TRUE(
      AddSiteScript("{\"match\": {\"path\": \"/acme/kx.php\"}, \"reply\": {\"status\": 200, "
                    "\"body\": \"<ok/>\"}}"));
  const std::wstring url = SiteOrigin() + kKnownPath;

  ASSERT_TRUE(CTelemetryServer::Unregister());
  const CRequestResult without = RunRequest(url, kBody);
  EXPECT_EQ(without.dwStatus, 200u);
  EXPECT_EQ(without.reply, L"<ok/>");

  CTelemetryServer server;
  ASSERT_TRUE(server.Ready());
  const CRequestResult with = RunRequest(url, kBody);
  EXPECT_EQ(with.dwStatus, without.dwStatus);
  EXPECT_EQ(with.reply, without.reply);

  // A reply with a tracking id of more than the first buffer's 2048 characters.
  const std::string serverId = "srv-" + std::string(3000, 'v');
  ASSERT_TRUE(
      AddSiteScript("{\"match\": {\"path\": \"/acme/kx.php\", \"query\": {\"id\": \"1\"}}, "
                    "\"reply\": {\"status\": 200, \"headers\": {\"trackingID\": \"" +
                    serverId + "\"}, \"body\": \"<ok/>\"}}"));
  EXPECT_EQ(RunRequest(url + L"?id=1", kBody).reply, L"<ok/>");

  const std::vector<TelemetryEvent> events = server.WaitForSentEvents(L"NetCall", 2, 30000);
  ASSERT_EQ(events.size(), 2u) << "one record each, from the requests made while the service was there";
  Json::Value records[2];
  for (int i = 0; i < 2; ++i) {
    const std::wstring* value = events[i].Find(L"featureValue");
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(ParseStrictJson(Narrow(*value), records[i])) << Narrow(*value);
  }
  // Without a tracking id in the reply, the record holds the header's name.
  EXPECT_EQ(records[0]["trackingID"].asString(), "trackingID");
  EXPECT_EQ(records[1]["trackingID"].asString(), serverId);
  const Json::Value& record = records[0];
  EXPECT_EQ(record["fromObj"].asString(), "CHttpGet");
  EXPECT_EQ(record["host"].asString(), "localhost");
  EXPECT_EQ(record["api"].asString(), "/kx.php");
  EXPECT_EQ(record["request"].asString(), "say=\"hi\\\t\";");
  EXPECT_EQ(record["httpStatus"].asInt(), 200);
  EXPECT_EQ(record["readLength"].asInt(), 5);
  EXPECT_EQ(record["sendLength"].asInt(), static_cast<int>(sizeof(kBody) - 1));
  EXPECT_NE(events[0].Find(L"actionFrom"), nullptr);
  ClearSiteScripts();
}

}  // namespace
}  // namespace kx::test
