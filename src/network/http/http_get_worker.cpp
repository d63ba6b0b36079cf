// The asynchronous request's worker: send, read, merge, parse, report.
#include <vector>

#include "foundation/trace/trace.h"
#include "network/http/http_get.h"
#include "network/http/net_clock.h"
#include "network/http/reply_text.h"
#include "network/http/reply_tracking_id.h"
#include "platform/com_init.h"

namespace {

constexpr DWORD kReadChunk = 8192;

}  // namespace

bool CHttpGet::ReadData(std::string& bytes, bool bForTelemetry) {
  std::vector<char> chunk(kReadChunk);
  unsigned __int64 nTotal = 0;
  for (;;) {
    DWORD dwRead = 0;
    if (!::InternetReadFile(m_hRequest.Get(), chunk.data(), kReadChunk, &dwRead)) {
      KX_TRACE_ERROR("CHttpGet::Read-ERROR", KX_NAMED("dwError", ::GetLastError()));
      KX_TRACE_DETAIL("CHttpGet::ThreadProc reading 0. For error");
      return false;
    }
    if (dwRead == 0) {
      if (!kx::network::IsReplyComplete(m_hRequest.Get(), nTotal)) {
        KX_TRACE_ERROR("CHttpGet::Read-ERROR",
                       KX_NAMED("dwError", static_cast<DWORD>(ERROR_INTERNET_CONNECTION_RESET)));
        KX_TRACE_DETAIL("CHttpGet::ThreadProc reading 0. For error");
        return false;
      }
      KX_TRACE_DETAIL("CHttpGet::ThreadProc reading 0. Complete");
      return true;
    }
    nTotal += dwRead;
    if (bForTelemetry) m_telemetry.m_dwReadLength += dwRead;
    bytes.append(chunk.data(), kx::network::LengthBeforeNul(chunk.data(), dwRead));
  }
}

void CHttpGet::QueryTrackingHeader() {
  const std::wstring strHead = kx::network::QueryReplyTrackingID(m_hRequest.Get());
  if (!kx::network::IsTrackingIDHeaderName(strHead)) {
    KX_TRACE_DETAIL("CHttpGet::Read: trackingID:", KX_NAMED("strHead.c_str()", strHead));
  }
  m_telemetry.m_strTrackingID = strHead.c_str();
}

void CHttpGet::ThreadProc() {
  KX_SCOPE("CHttpGet::ThreadProc");
  if (!Write(m_body.data(), m_body.size())) return;
  const kx::platform::CComInit com;
  m_strReply.Empty();
  m_telemetry.m_read.start = NowMilliseconds();
  std::string bytes;
  const bool bComplete = ReadData(bytes, true);
  m_telemetry.m_read.end = NowMilliseconds();
  DWORD dwStatus = 0;
  DWORD dwSize = sizeof(dwStatus);
  ::HttpQueryInfoW(m_hRequest.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &dwSize,
                   nullptr);
  m_telemetry.m_dwHttpStatus = dwStatus;
  m_telemetry.m_strTrackingID.Empty();
  if (!bytes.empty()) QueryTrackingHeader();

  // A reply cut off by a read error is no reply: the client must not take a part for the whole.
  if (bComplete) m_strReply = kx::network::Utf8BytesToText(bytes);
  if (m_bCombineMeetingLists && bComplete) CombineMeetingLists();

  m_telemetry.m_total.end = NowMilliseconds();
  if (m_pSink) {
    m_pParam.ParseIfWanted([&](void* pParam) { m_pSink->DoParse(m_strReply.GetString(), pParam); });
  }
  m_telemetry.SendTraceLog();
}

int CHttpGet::Read(CStringEx& strReply) {
  if (!m_hRequest) return 0;
  std::string bytes;
  if (!ReadData(bytes, false)) bytes.clear();
  strReply = m_bUtf8 ? kx::network::Utf8BytesToText(bytes) : kx::network::AnsiBytesToText(bytes);
  return strReply.GetLength();
}

int CHttpGet::DownloadFile(const wchar_t* lpszPath) {
  FILE* file = lpszPath ? _wfopen(lpszPath, L"wb") : nullptr;
  if (!file) {
    KX_TRACE_ERROR("CAvatarMgr::GetFile _tfopen failed", KX_NAMED("dwError", ::GetLastError()));
    return 0;
  }
  bool bComplete = m_hRequest.IsValid();
  std::vector<char> chunk(kReadChunk);
  unsigned __int64 nTotal = 0;
  while (bComplete) {
    DWORD dwRead = 0;
    if (!::InternetReadFile(m_hRequest.Get(), chunk.data(), kReadChunk, &dwRead)) {
      KX_TRACE_ERROR("CHttpGet::Read-ERROR", KX_NAMED("dwError", ::GetLastError()));
      bComplete = false;
      break;
    }
    if (dwRead == 0) {
      bComplete = kx::network::IsReplyComplete(m_hRequest.Get(), nTotal);
      break;
    }
    nTotal += dwRead;
    if (fwrite(chunk.data(), 1, dwRead, file) != dwRead) bComplete = false;
  }
  if (fclose(file) != 0) bComplete = false;
  return bComplete ? 1 : 0;
}
