#include "page_title.h"

#include <memory>

namespace kx::vdk {
namespace {

struct CoTaskMemDeleter {
  void operator()(wchar_t* text) const { ::CoTaskMemFree(text); }
};

}  // namespace

// This is the only place where a std::wstring of another module is written: both modules must
// share the C++ runtime (see kMsgGetTitle in vdk_library.h).
HRESULT FillPageTitle(ICoreWebView2* webView, std::wstring* title) {
  if (!title) return E_POINTER;
  title->clear();
  if (!webView) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  wchar_t* raw = nullptr;
  HRESULT hr = webView->get_DocumentTitle(&raw);
  std::unique_ptr<wchar_t, CoTaskMemDeleter> text(raw);
  if (SUCCEEDED(hr) && text) title->assign(text.get());
  return hr;
}

}  // namespace kx::vdk
