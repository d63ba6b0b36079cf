// The feature-toggle service of one meeting site. Toggles come from the site's feature-configuration
// text as the suite's shared feature-configuration file holds it (feature_config_utils.h); every
// question reads the file again, so a toggle changes as soon as any module stores a new reply.
//
// getToggleService, getToggle and hasCachedFeatureConfig run on the caller's thread and need COM
// initialised on it (the text is parsed with the system XML parser). A service holds only its site
// URL, which is never changed after construction, so it may be shared between threads.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/text/string_ex.h"

class IToggleService {
 public:
  // The named toggle (UTF-8 name), or defaultValue when the stored text does not decide it.
  virtual bool getToggle(const std::string& keyName, bool defaultValue) = 0;
  // Fetches the site's feature configuration and stores it: 0 when a successful reply was written
  // to the file (and then kept in the shared cache), 1 otherwise, with file and cache as they
  // were. Blocks for the whole request.
  virtual int fetchToggleFromServer() = 0;
  // The same on a detached worker thread, which calls callback with the result there (1 at once
  // when the service has been released meanwhile). Throws std::bad_weak_ptr for a service not
  // owned by a shared pointer and std::system_error when no thread can be started.
  virtual void fetchToggleFromServerAsync(std::function<void(int)> callback) = 0;
  // True when the file holds a non-empty text for the site.
  virtual bool hasCachedFeatureConfig() = 0;
  virtual ~IToggleService() = default;
};

class ToggleService : public IToggleService, public std::enable_shared_from_this<ToggleService> {
 public:
  explicit ToggleService(LPCWSTR lpszSiteUrl);
  explicit ToggleService(const CStringEx& strSiteUrl);
  ~ToggleService() override = default;

  bool getToggle(const std::string& keyName, bool defaultValue) override;
  int fetchToggleFromServer() override;
  void fetchToggleFromServerAsync(std::function<void(int)> callback) override;
  bool hasCachedFeatureConfig() override;

 private:
  CStringEx mSiteUrl;  // exactly as the caller gave it
};

// A new service for the site URL. Never empty (allocation failure throws).
std::shared_ptr<IToggleService> getToggleService(LPCWSTR lpszSiteUrl);

// The fetch results.
inline constexpr int kToggleFetchStored = 0;
inline constexpr int kToggleFetchFailed = 1;
