#include "signin/dialogs/webview2/page_title_call.h"

#include "platform/vdk_library.h"

namespace kx::signin {

HRESULT QueryPageTitle(HWND hControl, std::wstring& title) {
  title.clear();
  if (hControl == nullptr) return E_FAIL;
  return static_cast<HRESULT>(
      vdkSendMessage(hControl, vdk::kMsgGetTitle, 0, reinterpret_cast<LPARAM>(&title)));
}

}  // namespace kx::signin
