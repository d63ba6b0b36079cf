#include "network/http/net_telemetry.h"

#include "foundation/crypto/encode_api.h"
#include "foundation/text/conversions.h"
#include "foundation/trace/trace.h"

namespace {

constexpr const wchar_t* kKnownPaths[] = {
    L"/outlook.php",
    L"/user.php",
    L"/getsitename.php",
    L"/e.php",
    L"/j.php",
    L"/m.php",
    L"/p.php",
    L"/w.php",
    L"/upgrade.php",
    L"/gpc.php",
    L"/kx.php",
    L"/mytavroframe.php",
    L"/kxtavro.php",
    L"/globalcallin.php",
    L"/snaplet.php",
    L"/surl.php",
    L"/nobrowser.php",
    L"/audiosignup.php",
    L"/forgotpwd.php",
    L"/contactus_ticket.php",
    L"/teleconfaccount.php",
    L"/upload.php",
    L"/changepassword.php",
    L"/generaterandommeetingpassword.php",
    L"/federatedsso.do",
    L"/zjauthservice.do",
    L"/warmupanddownload",
    L"/xmlservice",
    L"/lksservice",
};

}  // namespace

volatile LONG CNetTelemetry::s_lRefObjCount = 0;
// Constant-initialised, so that no record made while other globals are made finds it reset
// afterwards; closed when the module's globals are destroyed.
constinit kx::platform::CHandle CNetTelemetry::s_hMutexSend;
CNetTelemetry::CPathFilter CNetTelemetry::s_ltPathFitler;

CNetTelemetry::CPathFilter::CPathFilter() noexcept {
  // Made while the module's globals are: nothing may escape into the loader.
  try {
    KX_TRACE_DETAIL("ZRTvf97624 CPathFilter::CPathFilter", KX_NAMED("this", static_cast<const void*>(this)),
                    KX_NAMED("s_lRefObjCount", static_cast<long>(s_lRefObjCount)),
                    KX_NAMED("m_ltPathFitler.size()", static_cast<unsigned __int64>(m_ltPathFitler.size())));
  } catch (...) {
    ::OutputDebugStringW(L"ZRTvf97624 CPathFilter::CPathFilter: the trace line was lost\n");
  }
}

CNetTelemetry::CPathFilter::~CPathFilter() {
  KX_TRACE_DETAIL("ZRTvf97624 CPathFilter::~CPathFilter", KX_NAMED("this", static_cast<const void*>(this)),
                  KX_NAMED("s_lRefObjCount", static_cast<long>(s_lRefObjCount)),
                  KX_NAMED("m_ltPathFitler.size()", static_cast<unsigned __int64>(m_ltPathFitler.size())));
}

CNetTelemetry::CNetTelemetry() {
  const LONG count = ::InterlockedIncrement(&s_lRefObjCount);
  KX_SCOPE("ZRTvf97624 CNetTelemetry::CNetTelemetry",
           KX_NAMED("&s_ltPathFitler", static_cast<const void*>(&s_ltPathFitler)),
           KX_NAMED("s_lRefObjCount", static_cast<long>(count)));
  // Made once, by the first record: the static's initialisation is thread-safe.
  static const bool s_bShared = [] {
    s_hMutexSend.Reset(::CreateMutexW(nullptr, FALSE, nullptr));
    for (const wchar_t* path : kKnownPaths) s_ltPathFitler.m_ltPathFitler.push_back(CPathEntry{path, 1});
    return true;
  }();
  (void)s_bShared;
  Reset();
}

CNetTelemetry::~CNetTelemetry() {
  const LONG count = ::InterlockedDecrement(&s_lRefObjCount);
  KX_SCOPE("ZRTvf97624 CNetTelemetry::~CNetTelemetry",
           KX_NAMED("&s_ltPathFitler", static_cast<const void*>(&s_ltPathFitler)),
           KX_NAMED("s_lRefObjCount", static_cast<long>(count)));
}

void CNetTelemetry::Reset() {
  m_hInternet = nullptr;
  for (CStringEx* text :
       {&m_strFromObj, &m_strHost, &m_strApi, &m_strRequest, &m_strProxy, &m_strTrackingID}) {
    text->Empty();
  }
  m_nBrowser = 0;
  for (CSpan* span : {&m_total, &m_connect1, &m_connect2, &m_send1, &m_send2, &m_error, &m_read}) *span = {};
  m_dwErrorCount = m_dwSendLength = m_dwReadLength = m_dwHttpStatus = 0;
}

const CNetTelemetry::CPathEntry* CNetTelemetry::FindPathFilter() const {
  CStringEx strApi(m_strApi);
  strApi.MakeLower();
  for (const CPathEntry& entry : s_ltPathFitler.m_ltPathFitler) {
    if (strApi.Find(entry.path.GetString()) >= 0) return &entry;
  }
  return nullptr;
}

CStringEx JsonEscape(const CStringEx& strText) {
  CStringEx strOut;
  const wchar_t* text = strText.GetString();
  for (; *text; ++text) {
    const wchar_t ch = *text;
    switch (ch) {
      case L'"':
        strOut += L"\\\"";
        break;
      case L'\\':
        strOut += L"\\\\";
        break;
      case L'\n':
        strOut += L"\\n";
        break;
      case L'\r':
        strOut += L"\\r";
        break;
      case L'\t':
        strOut += L"\\t";
        break;
      default:
        if (ch < 0x20) {
          CStringEx strEscape;
          strEscape.Format(L"\\u%04x", static_cast<unsigned>(ch));
          strOut += strEscape;
        } else {
          strOut += ch;
        }
    }
  }
  return strOut;
}

CStringEx CNetTelemetry::FormatJson() const {
  const auto span32 = [](__int64 value) { return static_cast<long>(static_cast<int>(value)); };
  CStringEx strJson;
  strJson.Format(
      L"{\"fromObj\" : \"%s\", \"browser\" : %d, \"proxy\" : \"%s\", \"host\" : \"%s\", \"api\" : \"%s\", "
      L"\"request\" : \"%s\", \"trackingID\" : \"%s\", \"totalSpan\" : %ld, \"connectSpan\" : %ld, "
      L"\"sendSpan\" : %ld, \"readSpan\" : %ld, \"errorSpan\" : %ld, \"errorCount\" : %ld, "
      L"\"sendLength\" : %ld, \"readLength\" : %ld, \"httpStatus\" : %ld }",
      JsonEscape(m_strFromObj).GetString(), m_nBrowser, JsonEscape(m_strProxy).GetString(),
      JsonEscape(m_strHost).GetString(), JsonEscape(m_strApi).GetString(),
      JsonEscape(m_strRequest).GetString(), JsonEscape(m_strTrackingID).GetString(), span32(m_total.Length()),
      span32(m_connect1.Length() + m_connect2.Length()), span32(m_send1.Length() + m_send2.Length()),
      span32(m_read.Length()), span32(m_error.Length()), static_cast<long>(static_cast<int>(m_dwErrorCount)),
      static_cast<long>(static_cast<int>(m_dwSendLength)),
      static_cast<long>(static_cast<int>(m_dwReadLength)),
      static_cast<long>(static_cast<int>(m_dwHttpStatus)));
  return strJson;
}

void CNetTelemetry::SendTraceLog() {
  if (!m_hInternet) return;
  const CPathEntry* entry = FindPathFilter();
  if (!entry) {
    CStringEx strLine;
    strLine.Format(L"US20484 CNetTelemetry::SendTraceLog Unknown URL Path: %s, %s-%s, %ld",
                   m_strFromObj.GetString(), m_strHost.GetString(), m_strApi.GetString(),
                   static_cast<long>(m_dwHttpStatus));
    // The path of an unknown page may carry a ticket in its query.
    const CWideToAnsi line(CEncodeApi::MaskLogText(CP_ACP, strLine.GetString()).GetString());
    KX_TRACE_WARNING(line.Get());
    Reset();
    return;
  }
  if (entry->enabled == 1) {
    m_strApi = entry->path;
    UpdateRequestInfo();
    const CStringEx strJson = FormatJson();
    if (s_hMutexSend) {
      KX_TRACE_DETAIL("US20484 CNetTelemetry::SendTraceLog", KX_NAMED("strJson", strJson.GetString()));
      constexpr DWORD kSendWaitMs = 100;
      if (::WaitForSingleObject(s_hMutexSend.Get(), kSendWaitMs) == WAIT_OBJECT_0) {
        SendToService(strJson);
        ::ReleaseMutex(s_hMutexSend.Get());
      }
    } else {
      KX_TRACE_WARNING("US20484 CNetTelemetry::SendTraceLog s_hMutexSend is null",
                       KX_NAMED("strJson", strJson.GetString()));
    }
  }
  Reset();
}
