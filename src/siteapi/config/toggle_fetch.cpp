// Fetching the site's feature configuration.
#include <wrl/client.h>

#include <memory>

#include "foundation/crypto/encode_api.h"
#include "foundation/system/detached_worker.h"
#include "foundation/trace/trace.h"
#include "foundation/xml/ms_dom.h"
#include "network/http/tvo_ql3_url_object.h"
#include "network/http/url_host.h"
#include "platform/bstr.h"
#include "platform/com_init.h"
#include "siteapi/cache/local_http_cache.h"
#include "siteapi/config/feature_config_utils.h"
#include "siteapi/config/toggle_service.h"

namespace {

constexpr wchar_t kFeatureConfigPage[] = L"/featureconfig.php";
constexpr wchar_t kActionName[] = L"AT";
constexpr wchar_t kGetConfigAction[] = L"GC";
constexpr wchar_t kTypeName[] = L"TYPE";
constexpr wchar_t kClientType[] = L"KX";
constexpr wchar_t kStatusPath[] = L"Status";
constexpr wchar_t kSuccessStatus[] = L"SUCCESS";
constexpr int kFormBody = 0;

CStringEx FeatureConfigUrl(const CStringEx& strSiteUrl) {
  CStringEx strServer;
  CStringEx strSiteName;
  // A URL that does not split leaves empty parts, and the request then fails.
  CEncodeApi::ParseSiteUrl(strSiteUrl, strServer, strSiteName);
  CStringEx strMySiteName;
  if (CEncodeApi::GetMySiteName(strServer, strMySiteName)) strSiteName = strMySiteName;
  CStringEx strUrl;
  strUrl.Format(L"https://%s/%s", strServer.GetString(), strSiteName.GetString());
  strUrl += kFeatureConfigPage;
  return strUrl;
}

CStringEx FeatureConfigBody() {
  CUrlHost body;
  body.SetQuery(kActionName, kGetConfigAction);
  body.AddParam(kTypeName, kClientType);
  CStringEx strBody;
  body.GetUrl(strBody);
  return strBody;
}

// True when the reply is XML whose root element has the child "Status" = "SUCCESS", in any case.
bool IsSuccessfulReply(const CStringEx& strResult) {
  if (strResult.GetLength() == 0) return false;
  Microsoft::WRL::ComPtr<IUnknown> doc;
  Microsoft::WRL::ComPtr<IUnknown> root;
  if (FAILED(CMSDom::MSDomCreate(CMSDom::CComBSTR(strResult.GetString()), doc.GetAddressOf())) ||
      FAILED(CMSDom::GetRootNode(doc.Get(), root.GetAddressOf())) || !root) {
    return false;
  }
  CStringEx strStatus;
  if (FAILED(CMSDom::GetChildNodeValue(root.Get(), CMSDom::CComBSTR(kStatusPath), strStatus))) return false;
  return strStatus.CompareNoCase(kSuccessStatus) == 0;
}

}  // namespace

int ToggleService::fetchToggleFromServer() {
  KX_SCOPE("ToggleService::fetchToggleFromServer", KX_NAMED("(LPCTSTR)mSiteUrl", mSiteUrl.GetString()));
  if (mSiteUrl.GetLength() == 0) return kToggleFetchFailed;

  const CStringEx strUrl = FeatureConfigUrl(mSiteUrl);
  const CStringEx strBody = FeatureConfigBody();
  const auto request = std::make_shared<KXNetwork::CTvoQL3URLObject>();
  const kx::platform::CComBSTR bstrUrl(strUrl.GetString());
  const kx::platform::CComBSTR bstrBody(strBody.GetString());
  // The outcome shows in the reply: an empty one stands for every failure.
  request->Get(bstrUrl.Get(), bstrBody.Get(), kFormBody);
  kx::platform::CComBSTR bstrResult;
  request->GetResponse(bstrResult.Put());
  const CStringEx strResult(bstrResult.Get() ? bstrResult.Get() : L"");
  KX_TRACE_DETAIL("ToggleService::fetchToggleFromServer",
                  KX_NAMED("strResult.GetLength()", strResult.GetLength()));

  if (!IsSuccessfulReply(strResult)) return kToggleFetchFailed;
  // A reply that did not reach the file is no success, and so is not cached either.
  if (!FeatureConfigUtils::SaveFeatureConfig(strUrl.GetString(), strResult)) return kToggleFetchFailed;
  LocalHttpCache::setData(strUrl, strBody, strResult);
  return kToggleFetchStored;
}

void ToggleService::fetchToggleFromServerAsync(std::function<void(int)> callback) {
  KX_SCOPE("ToggleService::fetchToggleFromServerAsync");
  std::weak_ptr<ToggleService> weakSelf = shared_from_this();
  kx::system::StartDetachedWorker([weakSelf = std::move(weakSelf), callback = std::move(callback)] {
    const kx::platform::CComInit com(COINIT_APARTMENTTHREADED);
    int nResult = kToggleFetchFailed;
    if (const std::shared_ptr<ToggleService> self = weakSelf.lock()) nResult = self->fetchToggleFromServer();
    if (callback) callback(nResult);
  });
}
