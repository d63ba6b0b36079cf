#include "signin/dialogs/browser_control/ui_handler.h"

#include "foundation/trace/trace.h"

namespace {
// Not in every SDK's headers under this name.
constexpr DWORD kDocHostUIFlagDpiAware = 0x40000000;
}  // namespace

STDMETHODIMP UIHandler::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) {
    *ppv = static_cast<IDocHostUIHandler*>(this);
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP UIHandler::GetHostInfo(DOCHOSTUIINFO* info) {
  if (info == nullptr) return E_POINTER;
  info->dwFlags |= kDocHostUIFlagDpiAware;
  KX_TRACE_DETAIL("GetHostInfo DOCHOSTUIFLAG_DPI_AWARE");
  return S_OK;
}
