#include "http_test_support.h"

#include "support/fixtures.h"

namespace kx::test {

namespace {

constexpr wchar_t kTrustedKey[] = L"Software\\Tavro\\Testbed\\kxusredt\\Trusted";

std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  return length > 0 && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

std::wstring TestProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

void SetPresent(const wchar_t* source, const wchar_t* name, bool bPresent) {
  const std::wstring target = TestProgramFolder() + name;
  if (bPresent) {
    ::CopyFileW(source, target.c_str(), FALSE);
  } else {
    ::DeleteFileW(target.c_str());
  }
}

}  // namespace

std::wstring UntrustedOrigin() { return Environment(L"KX_UNTRUSTED_SITE_URL"); }

std::wstring WithHost(const std::wstring& origin, const std::wstring& host) {
  return L"https://" + host + origin.substr(origin.rfind(L':'));
}

std::wstring ServerOf(const std::wstring& origin) { return origin.substr(origin.find(L"://") + 3); }

void SetCertModulePresent(bool bPresent) { SetPresent(KX_USREDT_STAND_IN, L"kxusredt64.dll", bPresent); }
void SetVersionModulePresent(bool bPresent) { SetPresent(KX_QL3RES_STAND_IN, L"kxQL3Res.dll", bPresent); }

void TrustServer(const std::wstring& server, DWORD dwFlags) {
  ::RegSetKeyValueW(HKEY_CURRENT_USER, kTrustedKey, server.c_str(), REG_DWORD, &dwFlags, sizeof(dwFlags));
}

void ForgetTrustedServers() { ::RegDeleteTreeW(HKEY_CURRENT_USER, kTrustedKey); }

CRecordingSink::CRecordingSink() : hOpened(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
CRecordingSink::~CRecordingSink() { ::CloseHandle(hOpened); }

void CRecordingSink::DoParse(LPCWSTR lpszReply, void* pParam) {
  std::lock_guard<std::mutex> guard(lock);
  parsed.emplace_back(lpszReply ? lpszReply : L"");
  params.push_back(pParam);
  parseThread = ::GetCurrentThreadId();
}

void CRecordingSink::OnOpened(IHttpGet* pRequest, LPCWSTR lpszReply) {
  {
    std::lock_guard<std::mutex> guard(lock);
    opened.emplace_back(lpszReply ? lpszReply : L"");
    openedThread = ::GetCurrentThreadId();
    openedAfterParse = !parsed.empty();
  }
  ::SetEvent(hOpened);
  if (fnOnOpened) fnOnOpened(pRequest);
}

CRequestResult RunRequest(const std::wstring& url, const std::string& body, const wchar_t* extraHeaders,
                          int nContentMode) {
  CRecordingSink sink;
  CRequestResult result;
  static int s_record = 0;
  auto* request =
      new CHttpGet(&sink, nullptr, url.c_str(), nullptr, nullptr, body.empty() ? nullptr : body.data(),
                   body.size(), TRUE, nContentMode, extraHeaders);
  request->m_pParam = &s_record;
  sink.fnOnOpened = [&](IHttpGet* pRequest) {
    result.dwStatus = pRequest->m_dwStatus;
    pRequest->Release();
  };
  if (!PumpUntilSignalled(sink.hOpened)) {
    request->Release();
    return result;
  }
  result.reply = sink.opened.front();
  result.parseCount = sink.ParseCount();
  if (!sink.parsed.empty()) {
    result.parsed = sink.parsed.front();
    result.parsedOnWorker = sink.parseThread != ::GetCurrentThreadId() && sink.params.front() == &s_record;
  }
  return result;
}

}  // namespace kx::test
