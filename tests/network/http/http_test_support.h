// What the HTTP tests share besides the test site's control interface (support/site/test_site.h)
// and the message loop (support/pump/message_pump.h): the untrusted origin, the stand-in modules
// beside the test program and a recording sink.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "network/http/http_get.h"
#include "support/pump/message_pump.h"
#include "support/site/test_site.h"

namespace kx::test {

std::wstring UntrustedOrigin();  // KX_UNTRUSTED_SITE_URL
// The origin with another host name, port kept.
std::wstring WithHost(const std::wstring& origin, const std::wstring& host);
// "localhost:PORT" of an origin.
std::wstring ServerOf(const std::wstring& origin);

// The certificate module and the version-text module beside the test program, or taken away.
void SetCertModulePresent(bool bPresent);
void SetVersionModulePresent(bool bPresent);
// The certificate module's record of accepted servers ("host:port" -> security flags).
void TrustServer(const std::wstring& server, DWORD dwFlags);
void ForgetTrustedServers();

// Records what a request hands to its client.
class CRecordingSink : public IHttpGetSink {
 public:
  CRecordingSink();
  ~CRecordingSink() override;
  void DoParse(LPCWSTR lpszReply, void* pParam) override;
  void OnOpened(IHttpGet* pRequest, LPCWSTR lpszReply) override;

  // Called inside OnOpened, after recording.
  std::function<void(IHttpGet*)> fnOnOpened;

  mutable std::mutex lock;
  std::vector<std::wstring> parsed;  // replies seen by DoParse
  std::vector<void*> params;
  DWORD parseThread = 0;
  std::vector<std::wstring> opened;  // replies seen by OnOpened
  DWORD openedThread = 0;
  bool openedAfterParse = false;
  HANDLE hOpened = nullptr;  // set on each OnOpened

  size_t ParseCount() const {
    std::lock_guard<std::mutex> guard(lock);
    return parsed.size();
  }
};

// Runs one request to its OnOpened on this thread and releases it. extraHeaders may be NULL.
struct CRequestResult {
  std::wstring reply;
  DWORD dwStatus = 0;
  size_t parseCount = 0;
  std::wstring parsed;
  bool parsedOnWorker = false;
};
CRequestResult RunRequest(const std::wstring& url, const std::string& body = {},
                          const wchar_t* extraHeaders = nullptr, int nContentMode = 0);

}  // namespace kx::test
