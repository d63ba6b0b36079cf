// The arguments of one NavigationCompleted event; fixed when it is raised.
#pragma once

#include "com/com_object.h"
#include "platform/webview2.h"

namespace kx::webview2 {

class CNavigationCompletedArgs final
    : public com::CComObject<CNavigationCompletedArgs, ICoreWebView2NavigationCompletedEventArgs> {
 public:
  CNavigationCompletedArgs(BOOL success, COREWEBVIEW2_WEB_ERROR_STATUS status)
      : m_success(success), m_status(status) {}

  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* isSuccess) override {
    if (!isSuccess) return E_POINTER;
    *isSuccess = m_success;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) override {
    if (!status) return E_POINTER;
    *status = m_status;
    return S_OK;
  }

 private:
  const BOOL m_success;
  const COREWEBVIEW2_WEB_ERROR_STATUS m_status;
};

}  // namespace kx::webview2
