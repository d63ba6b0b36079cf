// CNetTelemetry: the network-call record of one request. The request fills the fields while it
// runs; at the end of its worker SendTraceLog maps the URL path through a fixed list of the
// site's paths and sends the record as one JSON text, the "NetCall" event of the suite's
// telemetry service, one record at a time across the process. Calls to other paths are traced,
// not sent.
//
// A record belongs to the request that holds it; the request's worker fills and sends it. The
// send lock and the path list are process-wide and live until the module unloads.
#pragma once

#include <windows.h>

#include <wininet.h>

#include <vector>

#include "foundation/text/string_ex.h"
#include "platform/unique_resource.h"

class CNetTelemetry {
 public:
  struct CPathEntry {
    CStringEx path;  // lower case
    int enabled = 1;
  };

  // The list of known paths, filled once by the first record.
  class CPathFilter {
   public:
    CPathFilter() noexcept;
    ~CPathFilter();
    CPathFilter(const CPathFilter&) = delete;
    CPathFilter& operator=(const CPathFilter&) = delete;

    std::vector<CPathEntry> m_ltPathFitler;
  };

  // One phase: start and end on the NowMilliseconds clock.
  struct CSpan {
    unsigned __int64 start = 0;
    unsigned __int64 end = 0;
    __int64 Length() const { return static_cast<__int64>(end - start); }
  };

  CNetTelemetry();
  virtual ~CNetTelemetry();
  CNetTelemetry(const CNetTelemetry&) = delete;
  CNetTelemetry& operator=(const CNetTelemetry&) = delete;

  // Every field empty or 0, the record not armed.
  void Reset();
  // Nothing for a record that is not armed. Else sends the record when its path is known (see
  // the header comment) and resets it.
  void SendTraceLog();
  // The entry whose path occurs in the api (lower-cased), first in list order; NULL for none.
  const CPathEntry* FindPathFilter() const;
  // Reduces the request text to what the record may carry: the first form pair's text, or the
  // XML interface's request types.
  void UpdateRequestInfo();
  // The record as the "NetCall" JSON text; texts are escaped for JSON.
  CStringEx FormatJson() const;

  HINTERNET m_hInternet = nullptr;  // the root handle of the call; sent only when set
  CStringEx m_strFromObj;
  CStringEx m_strHost;
  CStringEx m_strApi;
  CStringEx m_strRequest;
  CStringEx m_strProxy;
  CStringEx m_strTrackingID;
  int m_nBrowser = 0;
  CSpan m_total;
  CSpan m_connect1;
  CSpan m_connect2;
  CSpan m_send1;
  CSpan m_send2;
  CSpan m_error;
  CSpan m_read;
  DWORD m_dwErrorCount = 0;
  DWORD m_dwSendLength = 0;
  DWORD m_dwReadLength = 0;
  DWORD m_dwHttpStatus = 0;

  static volatile LONG s_lRefObjCount;
  // The lock that lets one record at a time reach the service; made by the first record and kept
  // until the module unloads, so that no sender finds it closed under it.
  static kx::platform::CHandle s_hMutexSend;
  static CPathFilter s_ltPathFitler;

 private:
  // Hands the JSON text to the telemetry service as the "NetCall" event.
  static void SendToService(const CStringEx& strJson);
};

// The text with ", \ and control characters escaped for a JSON string.
CStringEx JsonEscape(const CStringEx& strText);
