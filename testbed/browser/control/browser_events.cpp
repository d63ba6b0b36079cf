#include "browser_events.h"

#include <exdispid.h>
#include <urlmon.h>

#include "platform/bstr.h"
#include "platform/variant.h"

namespace kx::control {
namespace {

struct CNetErrorRow {
  const char* netError;
  HRESULT status;
};

constexpr CNetErrorRow kNetErrors[] = {
    {"net::ERR_NAME_NOT_RESOLVED", INET_E_RESOURCE_NOT_FOUND},
    {"net::ERR_NAME_RESOLUTION_FAILED", INET_E_RESOURCE_NOT_FOUND},
    {"net::ERR_CONNECTION_REFUSED", INET_E_CANNOT_CONNECT},
    {"net::ERR_CONNECTION_FAILED", INET_E_CANNOT_CONNECT},
    {"net::ERR_ADDRESS_UNREACHABLE", INET_E_CANNOT_CONNECT},
    {"net::ERR_TIMED_OUT", INET_E_CONNECTION_TIMEOUT},
    {"net::ERR_CONNECTION_TIMED_OUT", INET_E_CONNECTION_TIMEOUT},
    {"net::ERR_CERT_AUTHORITY_INVALID", INET_E_INVALID_CERTIFICATE},
    {"net::ERR_CERT_COMMON_NAME_INVALID", INET_E_INVALID_CERTIFICATE},
    {"net::ERR_CERT_DATE_INVALID", INET_E_INVALID_CERTIFICATE},
    {"net::ERR_CERT_INVALID", INET_E_INVALID_CERTIFICATE},
    {"net::ERR_TOO_MANY_REDIRECTS", INET_E_REDIRECT_FAILED},
    {"net::ERR_INVALID_URL", INET_E_INVALID_URL},
    {"net::ERR_UNKNOWN_URL_SCHEME", INET_E_UNKNOWN_PROTOCOL},
};

VARIANT ByRef(VARIANT* target) {
  VARIANT reference;
  ::VariantInit(&reference);
  reference.vt = VT_VARIANT | VT_BYREF;
  reference.pvarVal = target;
  return reference;
}

VARIANT Dispatch(IDispatch* frame) {
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_DISPATCH;
  value.pdispVal = frame;  // borrowed for the call
  return value;
}

VARIANT CancelFlag(VARIANT_BOOL* cancel) {
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_BOOL | VT_BYREF;
  value.pboolVal = cancel;
  return value;
}

void Fire(CEventConnectionPoint& events, DISPID event, VARIANT* reversed, UINT count) {
  DISPPARAMS parameters{reversed, nullptr, count, 0};
  events.Fire(event, parameters);
}

void FireUrlEvent(CEventConnectionPoint& events, DISPID event, IDispatch* frame, const std::wstring& url) {
  platform::CComVariant address(url.c_str());
  VARIANT arguments[] = {ByRef(&address), Dispatch(frame)};
  Fire(events, event, arguments, 2);
}

}  // namespace

void FireBeforeNavigate2(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url,
                         const std::string& postData) {
  platform::CComVariant address(url.c_str());
  platform::CComVariant flags(0L);
  platform::CComVariant target(L"");
  platform::CComVariant headers(L"");
  platform::CComVariant post;
  if (!postData.empty()) {
    SAFEARRAY* bytes = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(postData.size()));
    void* data = nullptr;
    if (bytes && SUCCEEDED(::SafeArrayAccessData(bytes, &data))) {
      memcpy(data, postData.data(), postData.size());
      ::SafeArrayUnaccessData(bytes);
      post.vt = VT_ARRAY | VT_UI1;
      post.parray = bytes;
    }
  }
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT arguments[] = {CancelFlag(&cancel), ByRef(&headers), ByRef(&post),   ByRef(&target),
                         ByRef(&flags),       ByRef(&address), Dispatch(frame)};
  // A sink's Cancel is not honoured: the page is already on its way in Chromium.
  Fire(events, DISPID_BEFORENAVIGATE2, arguments, 7);
}

void FireNavigateError(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url,
                       long status) {
  platform::CComVariant address(url.c_str());
  platform::CComVariant target(L"");
  platform::CComVariant code(status);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT arguments[] = {CancelFlag(&cancel), ByRef(&code), ByRef(&target), ByRef(&address), Dispatch(frame)};
  Fire(events, DISPID_NAVIGATEERROR, arguments, 5);
}

void FireNavigateComplete2(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url) {
  FireUrlEvent(events, DISPID_NAVIGATECOMPLETE2, frame, url);
}

void FireDocumentComplete(CEventConnectionPoint& events, IDispatch* frame, const std::wstring& url) {
  FireUrlEvent(events, DISPID_DOCUMENTCOMPLETE, frame, url);
}

long NavigateErrorStatus(const std::string& netError, int httpStatus) {
  if (netError.empty()) return httpStatus;
  for (const CNetErrorRow& row : kNetErrors)
    if (netError == row.netError) return row.status;
  return INET_E_DOWNLOAD_FAILURE;
}

}  // namespace kx::control
