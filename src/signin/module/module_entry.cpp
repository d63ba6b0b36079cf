#include "signin/module/module_entry.h"

#include <commctrl.h>

#include <memory>

#include "foundation/system/install_info.h"
#include "foundation/system/ui_language.h"
#include "foundation/trace/trace.h"
#include "platform/com_init.h"
#include "platform/control_host_classes.h"
#include "platform/module.h"
#include "platform/unique_resource.h"
#include "platform/vdk_library.h"
#include "signin/module/module_globals.h"
#include "signin/module/ui_language.h"

namespace {

constexpr wchar_t kResourceModuleName[] = L"kxres.dll";
constexpr wchar_t kResourceModuleBareName[] = L"kxRes.dll";
// The resource module is only read, never run.
constexpr DWORD kResourceLoadFlags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
constexpr DWORD kFrameColor = 0xFF626262;

// The apartment that attach opened on the loading thread; detach balances it only there.
std::unique_ptr<kx::platform::CComInit> g_pComInit;
// Owns what g_hResModule names.
kx::platform::CModuleHandle g_resModule;

HMODULE LoadResourceModule(HINSTANCE instance) {
  std::wstring folder = kx::platform::ModuleFolder(instance);
  if (folder.empty()) return ::LoadLibraryExW(kResourceModuleBareName, nullptr, kResourceLoadFlags);
  return ::LoadLibraryExW((folder + kResourceModuleName).c_str(), nullptr, kResourceLoadFlags);
}

}  // namespace

void OnProcessAttach(HINSTANCE instance) {
  CAutoFunTrace trace(L"ZRTvf97624 kxSSO DllMain DLL_PROCESS_ATTACH");
  kx::platform::CModule::Init(instance);
  ::DisableThreadLibraryCalls(instance);
  kx::platform::RegisterControlHostClasses(instance);

  g_pComInit = std::make_unique<kx::platform::CComInit>();
  ::InitCommonControls();

  g_resModule.Reset(LoadResourceModule(instance));
  g_hResModule = g_resModule.Get();

  if (kx::vdk::IVdkApp* app = vdkGetApp20201108(0)) {
    ResourceXmlNames names = GetResourceXmlNames();
    app->SetResourceModule(g_hResModule, names.resourceXml.c_str(), names.languageXml.c_str());
    DWORD color = kFrameColor;
    app->SetProperty(kx::vdk::kPropFrameColor, &color, sizeof(color));
  }

  CStringEx policyCode = KXCommonClass::GetPolicyLanguage();
  ::SetThreadUILanguage(policyCode.GetLength() > 0 ? LangCodeToLangId(policyCode) : KXGetThreadUILanguage());
}

void OnProcessDetach(HINSTANCE instance, bool processEnding) {
  if (processEnding) kx::platform::SetProcessEnding();
  CAutoFunTrace trace(L"ZRTvf97624 kxSSO DllMain DLL_PROCESS_DETACH");
  // At process exit the other threads are gone and the system frees everything; COM clean-up
  // and unloading could wait on them, so nothing more is done.
  if (processEnding) {
    g_resModule.Release();  // not even at the module's own clean-up
    return;
  }

  if (kx::vdk::IVdkApp* app = vdkGetApp20201108(0)) app->ReleaseResourceModule(g_hResModule);
  g_pComInit.reset();  // uninitialises only on the thread that initialised
  g_hResModule = nullptr;
  g_resModule.Reset();
  kx::platform::UnregisterControlHostClasses(instance);
  kx::platform::CModule::Term();
}
