#include "sso_module.h"

#include <memory>
#include <vector>

namespace kxhost {
namespace {

constexpr wchar_t kModuleName[] = L"kxSSO.dll";

struct LocalFreer {
  void operator()(wchar_t* text) const { ::LocalFree(text); }
};

// GetModuleFileNameW and GetFullPathNameW cut long paths; grow until the whole path fits.
std::wstring ProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::vector<wchar_t> buffer(needed);
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
  return length > 0 && length < needed ? std::wstring(buffer.data(), length) : path;
}

template <class Function>
void Resolve(HMODULE module, const char* name, Function& slot, std::wstring& missing) {
  slot = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  if (slot) return;
  if (!missing.empty()) missing += L", ";
  for (const char* ch = name; *ch; ++ch) missing += static_cast<wchar_t>(*ch);
}

}  // namespace

std::wstring DefaultModulePath() {
  std::wstring path = ProgramPath();
  const size_t slash = path.find_last_of(L"\\/");
  path.erase(slash == std::wstring::npos ? 0 : slash + 1);
  return path + kModuleName;
}

std::wstring SystemErrorText(DWORD error) {
  std::wstring text = L"error " + std::to_wstring(error);
  wchar_t* message = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::unique_ptr<wchar_t, LocalFreer> owner(message);
  std::wstring description(message ? message : L"", length);
  while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r' ||
                                  description.back() == L' ' || description.back() == L'.')) {
    description.pop_back();
  }
  if (!description.empty()) text += L" (" + description + L")";
  return text;
}

CSsoModule::~CSsoModule() {
  if (m_module) ::FreeLibrary(m_module);
}

bool CSsoModule::Load(const std::wstring& path, std::wstring& error) {
  m_path = FullPath(path);
  // The altered search path finds VDKDll64.dll and the other companions in the module's folder.
  HMODULE module = ::LoadLibraryExW(m_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    error = L"cannot load " + m_path + L": " + SystemErrorText(::GetLastError());
    return false;
  }
  SsoExports exports;
  std::wstring missing;
  Resolve(module, "KXGetSSOTicket", exports.getSSOTicket, missing);
  Resolve(module, "KXIsSupportSSO", exports.isSupportSSO, missing);
  Resolve(module, "KXSSOUnit", exports.unit, missing);
  Resolve(module, "KXSSOCancel", exports.cancel, missing);
  Resolve(module, "KXSSOSetDlgCaption", exports.setDlgCaption, missing);
  Resolve(module, "KXCheckSiteType", exports.checkSiteType, missing);
  Resolve(module, "KXCheckZJTicket", exports.checkZJTicket, missing);
  Resolve(module, "KXGetThirdPartyOAuthToken", exports.getThirdPartyOAuthToken, missing);
  if (!missing.empty()) {
    ::FreeLibrary(module);
    error = m_path + L" lacks the exports " + missing;
    return false;
  }
  m_module = module;
  m_exports = exports;
  return true;
}

}  // namespace kxhost
