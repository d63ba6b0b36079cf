// The process-wide model and its selection by the user's "Backend" value.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "foundation/system/registry.h"
#include "foundation/text/conversions.h"
#include "siteapi/behavior/tavro_behavior.h"
#include "siteapi/behavior/tolvan_behaviors.h"
#include "siteapi/behavior/zandor_behaviors.h"

namespace {

constexpr wchar_t kBackendKey[] = L"Software\\Tavro_Outlook\\General";
constexpr wchar_t kBackendValue[] = L"Backend";
constexpr char kClassicBackend[] = "tolvan";
constexpr char kNewerBackend[] = "zandor";
constexpr wchar_t kBlanks[] = L" \t\r\n";

// User-interface thread only (see the header): no lock.
struct CModelState {
  int nType = kBehaviorModelNone;
  std::unique_ptr<TavroBehavior> pModel;
};

CModelState& State() {
  static CModelState state;
  return state;
}

}  // namespace

std::string GetBackendName() {
  CStringEx strValue;
  if (!GetRegString(HKEY_CURRENT_USER, kBackendKey, kBackendValue, strValue)) return kClassicBackend;
  const std::wstring_view value(strValue.GetString());
  if (value.find_first_not_of(kBlanks) == std::wstring_view::npos) return kClassicBackend;
  const CWideToUtf8 utf8(strValue.GetString());
  return utf8 ? std::string(utf8) : std::string();
}

bool SetBehaviorModelType(int type) {
  CModelState& state = State();
  if (state.nType == type && state.pModel) return true;
  ReleaseBehaviorModel();
  state.nType = type;
  if (type == kBehaviorModelZandor) {
    state.pModel = std::make_unique<ZandorModelBehavior>();
  } else {
    state.pModel = std::make_unique<TolvanModelBehavior>();
  }
  return true;
}

bool SetBehaviorModelByBackend(std::string backend) {
  return SetBehaviorModelType(backend == kNewerBackend ? kBehaviorModelZandor : kBehaviorModelTolvan);
}

void ReleaseBehaviorModel() { State().pModel.reset(); }

TavroBehavior* GetBehaviorModel() {
  const std::string backend = GetBackendName();
  if (backend.empty()) {
    SetBehaviorModelType(State().nType);
  } else {
    SetBehaviorModelByBackend(backend);
  }
  return State().pModel.get();
}
