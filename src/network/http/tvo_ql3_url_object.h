// KXNetwork::CTvoQL3URLObject: one HTTP POST on a worker thread of its own while the calling
// thread waits for the reply (30 s unless set otherwise). Made with std::make_shared and used for
// one request: Get, then GetResponse. The reply is an XML text when it parses as XML, else the
// plain text; an empty reply stands for every failure.
//
// The worker holds the object for its whole run, so a worker that outlives the caller's time-out
// still finds its event and fields; its outcome is then ignored. One calling thread at a time.
#pragma once

#include <windows.h>

#include <wininet.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/text/string_ex.h"
#include "network/http/http_base.h"
#include "network/http/internet_handle.h"
#include "platform/bstr.h"
#include "platform/unique_resource.h"

namespace KXNetwork {

class CTvoQL3URLObject : public CHttpBase, public std::enable_shared_from_this<CTvoQL3URLObject> {
 public:
  // The cracked parts of one URL.
  class CQLURL {
   public:
    CQLURL() = default;
    ~CQLURL();
    CQLURL(const CQLURL&) = delete;
    CQLURL& operator=(const CQLURL&) = delete;

    BOOL Crack(const std::wstring& url);
    BOOL IsCracked() const { return m_bCracked; }
    std::wstring Scheme() const { return Part(m_scheme, m_parts.dwSchemeLength); }
    std::wstring HostName() const { return Part(m_host, m_parts.dwHostNameLength); }
    INTERNET_PORT Port() const { return m_parts.nPort; }
    std::wstring UrlPath() const { return Part(m_path, m_parts.dwUrlPathLength); }
    std::wstring ExtraInfo() const { return Part(m_extra, m_parts.dwExtraInfoLength); }
    bool IsHttps() const { return m_parts.nScheme == INTERNET_SCHEME_HTTPS; }

   private:
    static std::wstring Part(const std::vector<wchar_t>& buffer, DWORD length) {
      return buffer.empty() ? std::wstring() : std::wstring(buffer.data(), length);
    }
    BOOL m_bCracked = FALSE;
    URL_COMPONENTSW m_parts{};
    std::vector<wchar_t> m_scheme, m_host, m_user, m_password, m_path, m_extra;
  };

  // Result codes.
  static constexpr int kResultFinished = 0;
  static constexpr int kResultTimeout = 2;
  static constexpr int kResultConnectFailed = 3;
  static constexpr int kResultOpenFailed = 4;
  static constexpr int kResultNoThread = 5;
  static constexpr int kResultReadFailed = 6;

  CTvoQL3URLObject();
  ~CTvoQL3URLObject() override;

  virtual HRESULT put_CodePage(UINT nCodePage);
  virtual HRESULT put_XmlBody(VARIANT_BOOL bXml);
  virtual HRESULT Reserved();
  virtual HRESULT get_Option(DWORD* pdwOption);
  virtual HRESULT put_Option(DWORD dwOption);
  virtual HRESULT Abort();
  // Mode 0: form body; 1: XML body; 2 to 9: the SOAP header block mode - 2. E_FAIL when a request
  // already ran on this object and no Abort followed.
  virtual HRESULT Get(BSTR url, BSTR body, int nMode);
  virtual HRESULT get_ParentWindow(HWND* phWnd);
  virtual HRESULT put_ParentWindow(long hWnd);
  virtual HRESULT get_Timeout(DWORD* pdwSeconds);
  virtual HRESULT put_Timeout(DWORD dwSeconds);
  virtual HRESULT get_ForceHttps(BOOL* pbForce);
  virtual HRESULT put_ForceHttps(BOOL bForce);
  virtual HRESULT SetRequestHeaders(BSTR headers);

  // Frees *pOut and stores a copy of the reply there.
  void GetResponse(BSTR* pOut);

  // The worker's thread handle while the object holds it (after Get, until Abort); signalled once
  // the worker has ended. Duplicate it to keep it.
  HANDLE GetThreadHandle() const noexcept { return m_hThread.Get(); }

  // The URL as sent with the force-HTTPS flag set.
  static std::wstring ForceHttpsUrl(const std::wstring& url);

 private:
  // One Get: what the worker and the caller share, under its own lock. The worker holds it for
  // its whole run.
  struct CRun {
    std::mutex lock;
    kx::platform::CHandle hDone;  // manual-reset; set when result and bytes are final
    kx::platform::CHandle hStop;  // manual-reset; set on time-out or abort
    int nResult = kResultFinished;
    bool bDone = false;
    bool bTimedOut = false;
    bool bAborted = false;
    bool bDialog = false;
    std::string bytes;
    bool IsStopped() const { return ::WaitForSingleObject(hStop.Get(), 0) == WAIT_OBJECT_0; }
  };

  // What the worker works with, copied from the object when Get starts it.
  struct CWork {
    std::wstring url;
    std::wstring originalUrl;
    std::wstring body;
    std::wstring extraHeaders;
    std::wstring verb = L"POST";
    bool bSendBody = true;
    bool bForceHttps = true;
    bool bXmlBody = true;
    int nSoapIndex = -1;
    UINT nCodePage = CP_UTF8;
    HWND hParent = nullptr;
    kx::network::CInternetHandle hRoot;
    kx::network::CInternetHandle hConnect;
    kx::network::CInternetHandle hRequest;
    CQLURL parts;
  };

  static void ThreadProcGetURL(const std::shared_ptr<CTvoQL3URLObject>& self,
                               const std::shared_ptr<CRun>& run, const std::shared_ptr<CWork>& work);
  void Work(CRun& run, CWork& work);
  BOOL Connect(CWork& work, const std::wstring& url);
  void DisConnect(CWork& work);
  BOOL OpenRequest(CWork& work, const wchar_t* lpszVerb, const wchar_t* lpszObject);
  void SendRequest(CRun& run, CWork& work);
  // The reply's bytes; false on a read error.
  bool StartGet(CRun& run, CWork& work, std::string& bytes);
  void Finish(CRun& run, CWork& work, int nResult, std::string bytes);
  void OnTimeOut(CRun& run);
  void ProcessResult();
  std::wstring BuildHeaders(const CWork& work) const;

  static bool GetBSTRFromBytes(const std::string& bytes, kx::platform::CComBSTR& xml);
  static bool GetBSTRFromQLXML(const std::string& bytes, UINT nCodePage, kx::platform::CComBSTR& xml);

  UINT m_nCodePage = CP_UTF8;
  BOOL m_bXmlBody = TRUE;
  BOOL m_bProcessed = FALSE;
  DWORD m_dwOption = 0;
  BOOL m_bForceHttps = TRUE;
  DWORD m_dwTimeoutMs = 0;
  HWND m_hParent = nullptr;
  kx::platform::CComBSTR m_bstrHeaders;
  kx::platform::CComBSTR m_bstrReply;
  CStringEx m_strBody;
  CStringEx m_strUrl;
  int m_nSoapIndex = -1;
  kx::platform::CHandle m_hThread;
  std::shared_ptr<CRun> m_run;
};

}  // namespace KXNetwork
