#include "network/http/user_agent.h"

#include <string>

#include "platform/module.h"
#include "platform/unique_resource.h"

namespace {

constexpr wchar_t kResourceModule[] = L"kxQL3Res.dll";
constexpr UINT kVersionStringId = 1434;
constexpr wchar_t kFallbackVersion[] = L"41.6.1";

std::wstring MakeAgent(const wchar_t* prefix) {
  const CStringEx strVersion = GetAgentVersionText();
  return std::wstring(prefix) + (strVersion.GetLength() ? strVersion.GetString() : kFallbackVersion);
}

}  // namespace

CStringEx GetAgentVersionText() {
  CStringEx strVersion;
  const std::wstring folder = kx::platform::ModuleFolder(kx::platform::ModuleOfThisCode());
  if (folder.empty()) return strVersion;
  const std::wstring path = folder + kResourceModule;
  const kx::platform::CModuleHandle module(
      ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!module) return strVersion;
  strVersion.LoadString(module.Get(), kVersionStringId);
  return strVersion;
}

CStringEx GetHttpUserAgent() {
  // Built once; the static's initialisation is thread-safe, and each caller gets a text of its own.
  static const std::wstring strAgent = MakeAgent(L"Tavro KX Application Http Agent - Win/");
  return CStringEx(strAgent.c_str());
}

namespace kx::network {

CStringEx GetQuenlinkUserAgent() {
  static const std::wstring strAgent = MakeAgent(L"Tavro Quenlink Http Agent - Win/");
  return CStringEx(strAgent.c_str());
}

}  // namespace kx::network
