// The two-list meeting reply, merged into one list on the worker.
#include <wrl/client.h>

#include "foundation/xml/ms_dom.h"
#include "network/http/http_get.h"
#include "platform/bstr.h"

void CHttpGet::CombineMeetingLists() {
  Microsoft::WRL::ComPtr<IUnknown> doc;
  if (FAILED(CMSDomReply::MSDomCreate(doc.GetAddressOf()))) return;
  if (CMSDomReply::LoadFromString(doc.Get(), kx::platform::CComBSTR(m_strReply.GetString())) !=
      VARIANT_TRUE) {
    return;
  }
  CMSDomReply::RemoveListMeetingError(doc.Get());
  CMSDomReply::CombineListMeetingSummary(doc.Get());
  kx::platform::CComBSTR xml;
  if (SUCCEEDED(CMSDomReply::GetXML(doc.Get(), xml.Put()))) m_strReply = xml.Get();
}
