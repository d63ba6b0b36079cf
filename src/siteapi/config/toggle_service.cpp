#include "siteapi/config/toggle_service.h"

#include "foundation/trace/trace.h"
#include "siteapi/config/feature_config_flags.h"
#include "siteapi/config/feature_config_utils.h"

ToggleService::ToggleService(LPCWSTR lpszSiteUrl) : mSiteUrl(lpszSiteUrl) {}

ToggleService::ToggleService(const CStringEx& strSiteUrl) : mSiteUrl(strSiteUrl) {}

std::shared_ptr<IToggleService> getToggleService(LPCWSTR lpszSiteUrl) {
  const CStringEx strSiteUrl(lpszSiteUrl);
  KX_TRACE_DETAIL("getToggleService", KX_NAMED("(LPCTSTR)strSiteUrl", strSiteUrl.GetString()));
  return std::make_shared<ToggleService>(strSiteUrl);
}

bool ToggleService::getToggle(const std::string& keyName, bool defaultValue) {
  KX_SCOPE("ToggleService::getToggle", KX_NAMED("keyName.c_str()", keyName.c_str()), KX_VAR(defaultValue));
  const CStringEx strFeatureConfig = FeatureConfigUtils::LoadFeatureConfig(mSiteUrl.GetString());
  KX_TRACE_DETAIL("ToggleService::getToggle",
                  KX_NAMED("strFeatureConfig.GetLength()", strFeatureConfig.GetLength()));
  return FeatureConfigFlags::getValue(strFeatureConfig, keyName.c_str(), defaultValue);
}

bool ToggleService::hasCachedFeatureConfig() {
  return FeatureConfigUtils::LoadFeatureConfig(mSiteUrl.GetString()).GetLength() > 0;
}
