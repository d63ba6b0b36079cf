// CRequestParam: the reference-counted base of the site clients' request records. A record carries
// one request from its builder, through the HTTP request and the reply parser on the request's
// worker thread, to the result message that the window that asked receives.
//
// References, all taken and dropped on the user-interface thread (the count is no atomic):
// the builder holds the creation reference; a result message carries one more for its receiver,
// who calls Release once it has read the record. Release of a record that nobody referenced
// destroys it too. The worker writes into the record only while the request object lets it parse
// (IHttpGet::m_pParam set), and the client detaches a record from its request before it releases
// it, so a record is never freed while a reply is parsed into it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// One sub-error of a site reply.
struct SubErrorItem {
  unsigned int m_nExceptionId = 0;
  int m_nValue = 0;
  std::wstring m_strReason;
};

class CRequestParam {
 public:
  // A record older than this when a token-refresh result arrives is not sent again.
  static constexpr ULONGLONG kStaleAfterMs = 300000;

  CRequestParam();
  CRequestParam(const CRequestParam&) = delete;
  CRequestParam& operator=(const CRequestParam&) = delete;

  void AddRef() { ++m_nRef; }
  // Drops one reference and destroys the record when none is left; always TRUE.
  BOOL Release();

  int GetType() const { return m_nPacketType; }
  // More than kStaleAfterMs have passed since the record was made.
  BOOL IsStale() const;
  void AddSubError(const SubErrorItem& item);
  // Forgets what a reply wrote: result, error number, reason, value, HTTP status, sub-errors and
  // the derived record's reply fields; the request's own inputs stay. A client calls it when it
  // parks a record and when it sends one again, so that a record completed without a reply of its
  // own reports nothing from an earlier one.
  virtual void ResetReply();

  unsigned int GetResultCode() const { return m_nResult; }
  int GetErrorCode() const { return m_nErrorCode; }
  int GetStatus() const { return m_nStatus; }
  const wchar_t* GetReason() const { return m_strReason.c_str(); }
  unsigned int GetValue() const { return m_nValue; }
  const std::vector<std::unique_ptr<SubErrorItem>>& GetSubErrors() const { return m_vecSubErrors; }

  std::wstring m_strSize;   // picture size of the user-card request
  std::wstring m_strNames;  // the user id an XML user request is about; empty: the client's own
  std::wstring m_strText2;  // second text argument of some XML builders
  std::wstring m_strRequestUrl;
  int m_nPacketType = 0;       // the request type; for the URL client it selects the reply parser
  unsigned int m_nResult = 0;  // 1 after a successful reply
  int m_nErrorCode = 0;        // the site's error number
  std::wstring m_strReason;
  int m_nStatus = 0;  // HTTP status, or the internet error of a failed send
  unsigned int m_nValue = 0;
  unsigned int m_nIT = 0;
  unsigned int m_nOption1 = 0;
  unsigned int m_nOption2 = 0;
  std::wstring m_strConfName;
  std::wstring m_strSessionPassword;
  HWND m_hWnd = nullptr;      // the window that asked
  unsigned int m_nRetry = 0;  // re-sends after a token refresh
  // The request as last sent carried an access token (bearer header or envelope element): only
  // then does an expired-token reply start a refresh.
  bool m_bSentToken = false;

 protected:
  // Destroyed only through Release.
  virtual ~CRequestParam();

  // GetTickCount64 at creation; IsStale measures from it. A derived record may move it back to
  // stand for a record made earlier.
  ULONGLONG m_ullCreateTick;

 private:
  unsigned int m_nRef = 0;
  std::vector<std::unique_ptr<SubErrorItem>> m_vecSubErrors;
};
