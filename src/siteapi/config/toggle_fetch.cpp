// Fetching the site's feature configuration.
#include <memory>

#include "foundation/system/detached_worker.h"
#include "foundation/trace/trace.h"
#include "platform/com_init.h"
#include "siteapi/config/toggle_service.h"

int ToggleService::fetchToggleFromServer() {
  KX_SCOPE("ToggleService::fetchToggleFromServer", KX_NAMED("(LPCTSTR)mSiteUrl", mSiteUrl.GetString()));
  if (mSiteUrl.GetLength() == 0) return kToggleFetchFailed;
  // TODO: post "AT=GC&TYPE=KX" to the site's "featureconfig.php" through the blocking request
  // object once the network layer has it, and store a successful reply. Until then there is no
  // reply, and nothing is stored.
  return kToggleFetchFailed;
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
